#pragma once

class QFileDevice;

// Pushes what was written to a file through to the disk, so that a recording cut off by a
// power loss keeps every batch written before it.
class FileSync
{
public:
    static bool ToDisk(QFileDevice& file);
};
