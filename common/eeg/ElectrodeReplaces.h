#pragma once

#include <QString>

#include <array>

class CLogger;

// The electrode replacements the operator console passes on in "temp/electrode_replaces.txt":
// for each of the eight electrode positions, the position whose channel feeds it. Held by the
// chat client's main window, read once at start-up.
class ElectrodeReplaces
{
public:
    using Table = std::array<int, 8>;

    static Table identity() { return {{0, 1, 2, 3, 4, 5, 6, 7}}; }

    // Reads "<workDir>/temp/electrode_replaces.txt" (the folder is created). The table is taken
    // only when the first eight lines are integers 0-7; otherwise the identity table stays and
    // a warning is logged. A missing file changes nothing and logs nothing.
    bool load(const QString& workDir, CLogger* logger);
    // The same rule on text already read.
    bool parse(const QString& text, CLogger* logger);
    // Writes the table to "<workDir>/temp/electrode_replaces.txt" whole or not at all (the
    // folder is created); *failure says why not.
    bool save(const QString& workDir, QString* failure) const;
    // Takes a table whose entries are all positions 0-7; false leaves the table as it was.
    bool setTable(const Table& table);

    const Table& table() const { return m_Table; }
    int at(int position) const { return m_Table[size_t(position)]; }
    bool isReplaced(int position) const { return m_Table[size_t(position)] != position; }

private:
    Table m_Table = identity();
};
