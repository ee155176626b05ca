#pragma once

#include <QString>
#include <QtGlobal>

// One classification service as the server lists it, with what the console measured of it:
// the ping times of its test (ms; -1 no answer, below -1 an answer too slow, its magnitude the
// time) and the two figures of its last calibration (-1 not calibrated).
struct ClassificatorListItem
{
    ClassificatorListItem() = default;
    ClassificatorListItem(qint64 itemId, const QString& itemUrl, const QString& itemDescription)
        : id(itemId)
        , url(itemUrl)
        , description(itemDescription)
    {
    }

    qint64 id = -1;
    QString url;
    QString description;
    int pingAverage = -1;
    int pingMin = -1;
    int pingMax = -1;
    int cl0 = -1;
    int cl1 = -1;
};
