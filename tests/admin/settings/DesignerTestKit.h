#pragma once

// The custom-screen designer on the settings screen of the console's real main window: its
// preview's cells, its button editor and screen files. One test file per program includes it.

#include "SettingsTestKit.h"
#include "admin/settings/designer/CreateOrChangeCustomScreenDialog.h"
#include "admin/settings/designer/CustomScreenDesignerTab.h"
#include "admin/settings/designer/EditCustomButtonDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

namespace DesignerTestKit {

using namespace SettingsTestKit;

inline CustomScreenDesignerTab* designer(SettingsFixture& fixture)
{
    return fixture.find<CustomScreenDesignerTab>("tabCustomScreenDesigner");
}

// The preview's cells by id, once its start timer has built them.
inline QMap<int, QObject*> cells(CustomScreenDesignerTab* tab)
{
    QMap<int, QObject*> out;
    QQuickItem* root = tab ? tab->preview()->rootObject() : nullptr;
    if (!root)
        return out;
    for (QObject* o : root->findChildren<QObject*>(QStringLiteral("button")))
        out.insert(o->property("buttonId").toInt(), o);
    return out;
}

// The visible cells' captions by id.
inline QMap<int, QString> captions(CustomScreenDesignerTab* tab)
{
    QMap<int, QString> out;
    const QMap<int, QObject*> all = cells(tab);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.value()->property("visible").toBool())
            out.insert(it.key(), it.value()->property("text").toString());
    }
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the frame dialog that `open` starts modally, filled in by `fill` once it shows.
inline bool runFrameDialog(const std::function<void()>& open,
                           const std::function<void(CreateOrChangeCustomScreenDialog*)>& fill)
{
    bool seen = false;
    QTimer::singleShot(0, [&]() {
        auto* dialog = qobject_cast<CreateOrChangeCustomScreenDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        fill(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    open();
    return seen;
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace DesignerTestKit
