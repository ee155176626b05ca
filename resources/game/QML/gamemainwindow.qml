import QtQuick 2.15

// The game's start screen: the next stage's instruction in a text area above three large
// buttons, CONTINUE (0), START OVER (1) and EXIT (2). Nothing flashes here; a button is chosen
// by a click. Captions and states come from the main window each time the screen is shown; the
// buttons keep their captions' size (fitText off).
Rectangle {
    id: root
    objectName: "gamemainwindow"
    width: 1920
    height: 1080
    color: "#94B2D6"
    focus: true

    signal buttonClicked(int id)
    signal keyClicked(int id)
    signal keyReleaseClicked(int id)
    signal exitApplication()

    property string buttonrc: "qrc:/QML/button.qml"
    property string dialogrc: "qrc:/QML/dialog.qml"
    property string textdatarc: "qrc:/QML/dialog.qml"
    property color textdatacolor: "#5c5c5c"
    property color textdatacoveredcolor: "#1e1e1e"

    readonly property real kx: width / 1920
    readonly property real ky: height / 1080

    property var buttons: []
    property var textData: null
    property var dialog: null

    Keys.onPressed: keyClicked(event.key)
    Keys.onReleased: keyReleaseClicked(event.key)

    function createElement(file, properties) {
        var component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn(file + ": " + component.errorString())
            return null
        }
        return component.createObject(root, properties)
    }

    function init() {
        var xs = [200, 770, 1340]
        var list = []
        for (var i = 0; i < xs.length; ++i) {
            var button = createElement(buttonrc, {
                buttonId: i, designX: xs[i], designY: 800, designWidth: 380, designHeight: 160, radius: 15,
                fitText: false })
            if (button)
                list.push(button)
        }
        buttons = list
        textData = createElement(textdatarc, {})
        if (textData) {
            textData.color = textdatacolor
            textData.setTextColor("white")
        }
        dialog = createElement(dialogrc, {})
    }

    function buttonById(id) {
        for (var i = 0; i < buttons.length; ++i)
            if (buttons[i].buttonId === id)
                return buttons[i]
        return null
    }

    function sendBtnClickMessage(id) { buttonClicked(id) }

    function showTextData(text) {
        if (!textData)
            return
        textData.showDialog(text)
        textData.y = (height - 300) / 2 - (textData.height / 2) * (height / 1080)
    }
    function showDialog(text) {
        if (textData)
            textData.color = textdatacoveredcolor
        if (dialog)
            dialog.showDialog(text)
    }
    function hideDialog() {
        if (textData)
            textData.color = textdatacolor
        if (dialog)
            dialog.hideDialog()
    }
    function dialogIsDisplayed() { return dialog !== null && dialog.visible }
    function destroyDialog() {
        if (textData) {
            textData.destroy()
            textData = null
        }
        if (dialog) {
            dialog.destroy()
            dialog = null
        }
    }

    function setButtonTextAndState(btnId, text, stateIndex) {
        var button = buttonById(btnId)
        if (!button)
            return
        button.setText(text, "", "")
        button.setState(stateIndex)
    }
    function buttonIsEnabled(id) {
        var button = buttonById(id)
        return button !== null && button.buttonState !== 2
    }

    function flashBtn(id) {
        var button = buttonById(id)
        if (button)
            button.setState(1)
    }
    function showBtn(id) {
        var button = buttonById(id)
        if (button)
            button.setState(3)
    }
    function unFlashAllBtns() {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setState(0)
    }
    function unMarkAllBtns() {}
    function setUnreadnotificationTextColor(tcolor) {}
    function destroyUnreadnotification() {}

    function setWindowParams(background) { color = background }
    function setButtonBackground(normal, flash, disable) {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setBackgroundColor(normal, flash, disable)
    }
    function setButtonTextColors(normal, flash, disable) {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setTextColor(normal, flash, disable)
    }
    function setButtonImageColors(normal, flash, disable) {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setImageColor(normal, flash, disable)
    }
    // Shown buttons take the flashed colour; one width for both borders.
    function setButtonBorder(normal, flash, disable, width) {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setBorder(normal, flash, disable, flash, width, width)
    }
    function setButtonTextSz(text1Sz, text2Sz, text3Sz) {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setTextSz(text1Sz, text2Sz, text3Sz)
    }
    function setDialogTextColor(tcolor) {
        if (dialog)
            dialog.setTextColor(tcolor)
    }
    function setFlashImageForButtons(use, source, colorOverlay, colorOverlayOpacity, margins) {
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].setFlashImage(use, source, colorOverlay, colorOverlayOpacity, margins)
    }
}
