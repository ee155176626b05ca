#pragma once

#include "common/eeg/ElectrodeReplaces.h"

#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class CLogger;
class QObject;
class QThreadPool;
class ContactInfo;
class ProgramConfig;
class VexoEegDevice;
struct ClassificatorListItem;

// What the settings editor may ask of the window that shows it: the applied configuration,
// the log, the EEG device and its electrode table, the classifier list, the screens its buttons
// lead to and the contacts its designer fetched. The console's main window implements it and is
// reachable through instance(), so that a dialog deep inside a tab needs no pointer handed down.
class SettingsHost
{
public:
    // Where the editor's buttons lead.
    enum class Screen { Start, Calibration, Graph, Preview };

    virtual ~SettingsHost() = default;

    // The host of this process; null before it exists and after it is gone.
    static SettingsHost* instance();

    // The configuration in use, replaced by the editor's save.
    virtual ProgramConfig* GetConfig() = 0;
    virtual void SetConfig(const ProgramConfig& config) = 0;
    virtual CLogger* GetLogger() = 0;
    // Started with "-debugtab": the debugging page and switches are offered.
    virtual bool isDebugTab() const = 0;
    virtual QString ProgramVersion() const = 0;
    virtual bool LoadTranslation(int language) = 0;

    // The EEG device, and for each electrode position the position whose channel feeds it.
    virtual VexoEegDevice* GetEegDevice() = 0;
    // Creates, opens and starts the configured device off the GUI thread; done(connected) runs
    // on the GUI thread unless context is gone.
    virtual void ConnectEeg(QObject* context, std::function<void(bool connected)> done) = 0;
    virtual bool DisconnectEeg() = 0;
    virtual ElectrodeReplaces::Table ElectrodeReplaceTable() const = 0;
    virtual void SetElectrodeReplaceTable(const ElectrodeReplaces::Table& table) = 0;

    // The classifiers the console found, the row the calibration uses and the one in use.
    virtual const QVector<ClassificatorListItem>& classificatorList() const = 0;
    virtual int currentClassificatorRow() const = 0;
    virtual const ClassificatorListItem& currentClassificator() const = 0;
    virtual void SetCurrentClassificatorRow(int row) = 0;
    virtual bool IsClassificatorCalibrated(int row) const = 0;
    // Fills the classifier list from the server off the GUI thread, unless a check has done it
    // (or force); the list comes back through SettingsWindow::SetClassificatorList.
    virtual void RefreshClassificators(bool force) = 0;
    // Makes a row of the classifier list the classifier in use.
    virtual void SelectClassificator(int row) = 0;
    // The classifier address a server client starts with.
    virtual QString DefaultClassifierUrl() const = 0;

    // Leaving the editor: another screen (shown a little later, so the editor may be the caller),
    // the chat client, or the end of the console.
    virtual void ShowScreen(Screen screen) = 0;
    virtual void StartChat() = 0;
    virtual void Quit() = 0;

    // The custom-screen designer: whether its page is the editor's current page, and the
    // contacts its button editor fetched last (kept while the program runs).
    virtual bool IsDesignerTabShown() const = 0;
    virtual QList<ContactInfo>* ContactInfoList() = 0;
    // Where the editor's server requests run, off the GUI thread; the host waits for them
    // before its logger goes.
    virtual QThreadPool* ServerCheckPool() = 0;

protected:
    static void setInstance(SettingsHost* host);
};
