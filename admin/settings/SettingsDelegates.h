#pragma once

#include <QItemDelegate>

// The scheme list of the main tab: the current scheme (the checked row) painted yellow.
class CListWidgetDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The classifier list: the classifier used in the chat (Qt::UserRole 1) painted light yellow.
class CClassificatorListWidgetDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
