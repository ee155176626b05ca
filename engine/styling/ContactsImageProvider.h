#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QQuickImageProvider>

// Serves in-memory pictures (contact photos, news-feed pictures, the memory card) to QML as
// "image://<name>/<n>". Registered on a screen host's QML engine, which owns it; the screens
// fill its list through the plain pointer their main window keeps.
class ContactsImageProvider : public QQuickImageProvider
{
public:
    explicit ContactsImageProvider(ImageType type = QQuickImageProvider::Image, Flags flags = Flags());
    ~ContactsImageProvider() override;

    // Called on QML's image-loading thread.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The list is changed on the GUI thread while QML reads it on its loader thread, so it is
    // only reached through these guarded operations.
    void append(const QImage& image);
    void setImages(const QList<QImage>& images);
    void clear();
    int count() const;
    QList<QImage> images() const;

private:
    mutable QMutex m_Mutex;
    QList<QImage> m_Images;
};
