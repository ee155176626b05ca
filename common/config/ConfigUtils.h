#pragma once

#include <QByteArray>
#include <QString>

// Base of the settings and work-scheme records: the field encodings of config.cfg,
// 1.bin and .schm files (big-endian ints, UTF-16 and Base64 strings).
class ConfigUtils
{
public:
    ConfigUtils() = default;
    ConfigUtils(const ConfigUtils&) = default;
    ConfigUtils& operator=(const ConfigUtils&) = default;
    virtual ~ConfigUtils() = default;

    // Each reader takes the data from its field to the end; a field cut short by the end
    // of the data is read as far as it goes and never past it.
    static int ReadInt(const QByteArray& data);
    static QString ReadUtf16String(const QByteArray& data, int* consumed);
    static QString ReadBase64String(const QByteArray& data, int* consumed);
    static void WriteInt(QByteArray* out, int value);
    static void WriteUtf16String(QByteArray* out, const QString& text);
    static void WriteBase64String(QByteArray* out, const QString& text);

    // Files larger than this are not settings files; refusing them keeps a hostile
    // file from causing a huge allocation.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

protected:
    // Walks a settings file field by field without copying the rest of the data for
    // each field.
    class Cursor
    {
    public:
        explicit Cursor(const QByteArray& data, int position = 0) : m_Data(data), m_Position(position) {}

        // Leaves the field at its present value when the int lies past the end.
        void Int(int* field);
        QString Utf16();
        QString Base64();
        void Skip(qint64 bytes);
        bool AtEnd() const { return m_Position >= m_Data.size(); }
        int Position() const { return m_Position; }
        QByteArray Rest() const;
        uchar Byte(int offset) const { return static_cast<uchar>(m_Data.at(m_Position + offset)); }
        int Remaining() const { return m_Data.size() - m_Position; }

    private:
        int StringCount();

        const QByteArray& m_Data;
        int m_Position = 0;
    };

    static bool ReadWholeFile(const QString& path, QByteArray* bytes);
    // Atomically replaces the file; owner-only files hold credentials.
    static bool WriteWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly);
};
