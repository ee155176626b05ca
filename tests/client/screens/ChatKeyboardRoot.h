#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Stands in for chatwindow.qml's root: 45 cells by position with caption, picture and state,
// ids given back to the enabled cells by recalculateBtnIds as the view does, and the input
// field's last rich text.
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

    ChatKeyboardRoot() { enableAllBtn(); }

    Q_INVOKABLE QVariant enableAllBtn()
    {
        cells = QVector<Cell>(45);
        ids.clear();
        for (int i = 0; i < 45; ++i)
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
        if (pos >= 0)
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
    int positionOf(int id) const { return id >= 0 && id < ids.size() ? ids.at(id) : -1; }
};
