#pragma once

#include <QAction>
#include <QVariant>

// A context-menu entry that carries what it acts on: type 1 with a row of the classifier list
// makes that row the classifier in use (the settings editor's classifier list offers it).
class CContextMenuAction : public QAction
{
    Q_OBJECT

public:
    static constexpr int SelectClassifier = 1;

    CContextMenuAction(const QString& text, int type, const QVariant& data, QObject* parent = nullptr);

    int type() const { return m_Type; }

public slots:
    void ClickedAction();

private:
    int m_Type = 0;
    QVariant m_Data;
};
