/*
 * Connects the action's trigger to a handler that acts on the data the action carries.
 */
#include "admin/settings/CContextMenuAction.h"

#include "admin/settings/SettingsHost.h"

CContextMenuAction::CContextMenuAction(const QString& text, int type, const QVariant& data, QObject* parent)
    : QAction(text, parent)
    , m_Type(type)
    , m_Data(data)
{
    connect(this, &QAction::triggered, this, &CContextMenuAction::ClickedAction);
}

void CContextMenuAction::ClickedAction()
{
    SettingsHost* host = SettingsHost::instance();
    // Only a classifier selection whose data holds an int row reaches the host; any other entry
    // does nothing.
    if (!host || m_Type != SelectClassifier || m_Data.userType() != QMetaType::Int)
        return;
    host->SelectClassificator(m_Data.toInt());
}
