#pragma once

#include "client/screens/BaseChatWindowProceed.h"
#include "client/screens/MemoryRecordsFile.h"

#include <QMultiMap>
#include <QString>
#include <QStringList>

#include <climits>

class ClientScreenServices;

// Controller of the memory game's records screen (window 22): places the last game among the
// records by moves and by time, praises the patient, shows both tables with the new result
// marked and keeps the records in "time_results.memory" and "attemp_results.memory" in the
// working directory. Created once by the main window; leaves by its close cell or, while
// flashing, by itself after the scheme's records display time.
class MemoryGameResultWindowProceed : public BaseChatWindowProceed
{
public:
    static constexpr const char* TimeFile = "time_results.memory";
    static constexpr const char* MovesFile = "attemp_results.memory";

    MemoryGameResultWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~MemoryGameResultWindowProceed() override = default;

    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    void init() override;

    void loadRecords();
    void saveRecords();
    static QString formatSeconds(int seconds);
    static QString recordLine(int number, const QString& name, const QString& value, bool current);
    // The lines of one table: records in ascending order, the one at `current` marked, the
    // best and the last ones kept when there are many.
    static QStringList tableLines(const QMultiMap<int, QString>& records, int current, const QString& name);
    static QString separatorLine();

    int previousTimePlace = INT_MAX;
    int previousMovesPlace = INT_MAX;
    int timePlace = INT_MAX;
    int movesPlace = INT_MAX;
    QMultiMap<int, QString> movesRecords;
    QMultiMap<int, QString> timeRecords;
    QString praise;

private:
    bool webEmulated();
    void raiseAlarm();
};
