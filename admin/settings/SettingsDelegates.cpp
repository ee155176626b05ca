/*
 * Two list delegates fill a row's background and then let QItemDelegate draw the text and check
 * box over it. The fill is yellow behind a checked row and light yellow behind a row whose
 * Qt::UserRole is 1; other rows get white.
 */
#include "admin/settings/SettingsDelegates.h"

#include <QPainter>

void CListWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool current = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    painter->fillRect(option.rect, current ? QColor(Qt::yellow) : QColor(Qt::white));
    QItemDelegate::paint(painter, option, index);
}

void CClassificatorListWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const bool inUse = index.data(Qt::UserRole).toInt() == 1;
    painter->fillRect(option.rect, inUse ? QColor(255, 255, 170, 255) : QColor(Qt::white));
    QItemDelegate::paint(painter, option, index);
}
