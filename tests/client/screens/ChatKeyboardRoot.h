#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Stands in for chatwindow.qml's root: 45 cells by position with caption, picture and state,
// ids given back to the enabled cells by recalculateBtnIds as the view does, and the input
// field's last rich text. With other counts it stands in for the sector keyboard's eight
// sectors and, keeping disabled cells' captions, for the three keyboards' 65 cells.
class ChatKeyboardRoot : public QObject
{
    Q_OBJECT
public:
    struct Cell
    {
        QString text;
        QString picture;
        int state = 0;
    };

    explicit ChatKeyboardRoot(int cellCount = 45, bool keepDisabledCaptions = false)
        : m_CellCount(cellCount)
        , m_KeepDisabledCaptions(keepDisabledCaptions)
    {
        cells = QVector<Cell>(m_CellCount);
        enableAllBtn();
    }

    // Every cell enabled, ids back to positions; captions stay, as the views keep them.
    Q_INVOKABLE QVariant enableAllBtn()
    {
        if (!m_KeepDisabledCaptions)
            cells = QVector<Cell>(m_CellCount);
        for (Cell& cell : cells)
            cell.state = 0;
        ids.clear();
        for (int i = 0; i < m_CellCount; ++i)
            ids.append(i);
        return {};
    }
    Q_INVOKABLE QVariant recalculateBtnIds()
    {
        ids.clear();
        for (int i = 0; i < cells.size(); ++i) {
            if (cells.at(i).state != 2)
                ids.append(i);
        }
        return {};
    }
    Q_INVOKABLE QVariant setBtn(QVariant id, QVariant text, QVariant picture, QVariant state)
    {
        const int pos = positionOf(id.toInt());
        if (pos >= 0 && m_KeepDisabledCaptions && state.toInt() >= 2)
            cells[pos].state = state.toInt();
        else if (pos >= 0)
            cells[pos] = {text.toString(), picture.toString(), state.toInt()};
        setCalls << QStringLiteral("%1 %2").arg(id.toInt()).arg(text.toString());
        return {};
    }
    Q_INVOKABLE QVariant getBtnText(QVariant id)
    {
        const int pos = positionOf(id.toInt());
        return pos >= 0 ? cells.at(pos).text : QString();
    }
    Q_INVOKABLE QVariant setInputText(QVariant text)
    {
        input = text.toString();
        return {};
    }

    // The caption of the cell with that id now.
    QString caption(int id) { return getBtnText(id).toString(); }
    int idCount() const { return ids.size(); }

    QVector<Cell> cells;
    QList<int> ids;
    QStringList setCalls;
    QString input;

private:
    int m_CellCount = 45;
    bool m_KeepDisabledCaptions = false;
    int positionOf(int id) const { return id >= 0 && id < ids.size() ? ids.at(id) : -1; }
};
