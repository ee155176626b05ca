// Notes/User_<id>.xml: the respondent's notes as NotesStorage::load reads the file.

#include "fuzz/FuzzSupport.h"

#include "client/screens/NotesStorage.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzSupport::Bytes(data, size);
    QBuffer file(&bytes);
    // Text mode turns CRLF line ends into LF while the XML is read.
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    NotesStorage notes;
    notes.read(&file);
    // Runs from -1 to one past the last note, so at() meets both out-of-range indices beside every
    // valid one.
    for (int i = -1; i <= notes.notes().size(); ++i)
        (void)notes.at(i);
    return 0;
}
