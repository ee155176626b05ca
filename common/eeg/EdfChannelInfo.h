#pragma once

#include <QString>

// The header texts of one recorded signal; each device keeps a static table of them. An
// empty samplesPerRecord stands for the device's sample rate; an empty physicalDimension or
// prefiltering is left blank in the header.
struct EdfChannelInfo
{
    QString samplesPerRecord;
    QString transducer;
    QString label;
    QString physicalMinimum;
    QString physicalMaximum;
    QString digitalMinimum;
    QString digitalMaximum;
    QString physicalDimension;
    QString prefiltering;
};
