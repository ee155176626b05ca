#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickItem;

// What the calibration shows: the QML functions of its screen, one call each. The form owns
// one; the QML one below is the console's, tests may put a recording one in its place.
class CalibrationView
{
public:
    virtual ~CalibrationView() = default;

    virtual bool hasRoot() const = 0;
    virtual void init() = 0;
    virtual void setBtn(int id, const QString& text, const QString& picture, int state) = 0;
    virtual void setBtn2(int id, const QString& text, const QString& picture, const QString& flashPicture,
                         int state) = 0;
    virtual void flashBtn(int id) = 0;
    virtual void unFlashAllBtns() = 0;
    virtual void showBtn(int id) = 0;
    virtual void showDialog(const QString& text) = 0;
    virtual void showDialogWithButtons(const QString& text) = 0;
    virtual void hideDialog() = 0;
    virtual void destroyDialog() = 0;
    virtual void setDialogBtnsText(const QString& first, const QString& second, const QString& third) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void changeConnectionState(int state) = 0;
    // The screen's root item, for the styling functions; null without one.
    virtual QQuickItem* root() const = 0;
};

// Invokes the functions on the root item of a loaded QML screen; does nothing without one.
class QmlCalibrationView : public CalibrationView
{
public:
    void setRoot(QQuickItem* root);

    bool hasRoot() const override { return !m_Root.isNull(); }
    void init() override;
    void setBtn(int id, const QString& text, const QString& picture, int state) override;
    void setBtn2(int id, const QString& text, const QString& picture, const QString& flashPicture,
                 int state) override;
    void flashBtn(int id) override;
    void unFlashAllBtns() override;
    void showBtn(int id) override;
    void showDialog(const QString& text) override;
    void showDialogWithButtons(const QString& text) override;
    void hideDialog() override;
    void destroyDialog() override;
    void setDialogBtnsText(const QString& first, const QString& second, const QString& third) override;
    void setProgress(int percent) override;
    void changeConnectionState(int state) override;
    QQuickItem* root() const override;

private:
    QPointer<QObject> m_Root;
};
