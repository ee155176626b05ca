/*
 * Forwards each view call to the QML function of the same name on the root item, with the
 * arguments packed as QVariants. The root is held by a QPointer, so calls have no effect once the
 * item is destroyed.
 */
#include "admin/console/CalibrationView.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QVariant>

namespace {

void call(QObject* root, const char* function, const QVariantList& args = {})
{
    if (!root)
        return;
    QGenericArgument a[5];
    // At most five arguments are passed; unused slots stay empty QGenericArguments, which
    // invokeMethod treats as absent. Each Q_ARG points into args, which outlives the call.
    for (int i = 0; i < args.size() && i < 5; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    // The call is direct when the root lives on the calling thread, returning only after the QML
    // function has run.
    QMetaObject::invokeMethod(root, function, a[0], a[1], a[2], a[3], a[4]);
}

} // namespace

void QmlCalibrationView::setRoot(QQuickItem* root)
{
    m_Root = root;
}

QQuickItem* QmlCalibrationView::root() const
{
    // Null both when the item was destroyed and when the object is not a QQuickItem.
    return qobject_cast<QQuickItem*>(m_Root.data());
}

void QmlCalibrationView::init()
{
    call(m_Root, "init");
}

void QmlCalibrationView::setBtn(int id, const QString& text, const QString& picture, int state)
{
    call(m_Root, "setBtn", {id, text, picture, state});
}

void QmlCalibrationView::setBtn2(int id, const QString& text, const QString& picture, const QString& flashPicture,
                                 int state)
{
    call(m_Root, "setBtn2", {id, text, picture, flashPicture, state});
}

void QmlCalibrationView::flashBtn(int id)
{
    call(m_Root, "flashBtn", {id});
}

void QmlCalibrationView::unFlashAllBtns()
{
    call(m_Root, "unFlashAllBtns");
}

void QmlCalibrationView::showBtn(int id)
{
    call(m_Root, "showBtn", {id});
}

void QmlCalibrationView::showDialog(const QString& text)
{
    call(m_Root, "showDialog", {text});
}

void QmlCalibrationView::showDialogWithButtons(const QString& text)
{
    call(m_Root, "showDialogWithButtons", {text});
}

void QmlCalibrationView::hideDialog()
{
    call(m_Root, "hideDialog");
}

void QmlCalibrationView::destroyDialog()
{
    call(m_Root, "destroyDialog");
}

void QmlCalibrationView::setDialogBtnsText(const QString& first, const QString& second, const QString& third)
{
    call(m_Root, "setDialogBtnsText", {first, second, third});
}

void QmlCalibrationView::setProgress(int percent)
{
    call(m_Root, "setProgress", {percent});
}

void QmlCalibrationView::changeConnectionState(int state)
{
    call(m_Root, "changeConnectionState", {state});
}
