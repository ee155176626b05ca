#pragma once

#include <QMultiMap>
#include <QString>

#include <climits>

class QIODevice;

// One memory-game record file ("time_results.memory" or "attemp_results.memory"): the place
// of the game that wrote it and the records, score -> display text. Big-endian Qt data
// stream: int32 place, uint32 count, then count x (int32 score, text) from the largest score
// to the smallest; a text is a uint32 byte length (0xFFFFFFFF for a null text) and that many
// bytes of UTF-16BE.
class MemoryRecordsFile
{
public:
    static constexpr int NoPlace = INT_MAX;

    struct Content
    {
        // NoPlace when the file held none.
        int place = NoPlace;
        // A score may repeat when the file repeats it.
        QMultiMap<int, QString> records;
    };

    // Reads up to the last whole, valid record: a short or damaged file gives what came
    // before the damage. False when not even the place could be read.
    static bool read(QIODevice* device, Content* content);
    static bool write(QIODevice* device, const Content& content);

    // A missing or unreadable file leaves content as it was and gives false.
    static bool load(const QString& path, Content* content);
    // Replaces the file as a whole, so a crash mid-save leaves the old records.
    static bool save(const QString& path, const Content& content);
};
