import QtQuick 2.15

// The game's level screen: the stage's matrix of animals, letters or the chat keyboard, a
// progress bar along the top, the dialog and the exit element. The main window builds it with
// init(level, rows, columns), fills the cells with setButton and runs the level through the
// flash, show and progress functions. In the first stage the lit target grows a little. The
// cells keep their captions' size (fitText off).
Rectangle {
    id: root
    objectName: "gamewindow"
    width: 1920
    height: 1080
    color: "#94B2D6"

    signal buttonClicked(int id)
    signal keyClicked(int id)
    signal keyReleaseClicked(int id)
    signal exitApplication()

    property string buttonrc: "qrc:/QML/button.qml"
    property string dialogrc: "qrc:/QML/dialog.qml"
    property string exitbuttonrc: "qrc:/QML/exitbutton.qml"
    property int lstViewBorder: 3
    property color borderColor: "#000040"
    property int deltaWidth: 20
    property int deltaHeight: 20
    property int gameLevel: 1

    readonly property real kx: width / 1920
    readonly property real ky: height / 1080

    property var dialog: null
    property var exitButton: null
    property bool chatLayout: false

    Rectangle {
        id: progressTrack
        objectName: "progress"
        property real value: 0
        x: 0
        y: 0
        width: root.width
        height: 4 * root.ky
        visible: false
        color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
        border.width: 1
        border.color: root.color
        Rectangle {
            x: 0
            y: 0
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, progressTrack.value))
            color: root.color
        }
    }

    Rectangle {
        objectName: "textField"
        visible: root.chatLayout
        x: 55 * root.kx
        y: 40 * root.ky
        width: 985 * root.kx
        height: 170 * root.ky
        color: root.color
        border.width: root.lstViewBorder
        border.color: root.borderColor
    }
    Rectangle {
        objectName: "listField"
        visible: root.chatLayout
        x: 1085 * root.kx
        y: 40 * root.ky
        width: 770 * root.kx
        height: 170 * root.ky
        color: root.color
        border.width: root.lstViewBorder
        border.color: root.borderColor
    }

    function createElement(file, properties) {
        var component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn(file + ": " + component.errorString())
            return null
        }
        return component.createObject(root, properties)
    }

    function buttons() {
        var list = []
        for (var i = 0; i < children.length; ++i)
            if (children[i].objectName === "button")
                list.push(children[i])
        return list
    }
    function buttonById(id) {
        for (var i = 0; i < children.length; ++i)
            if (children[i].objectName === "button" && children[i].buttonId === id)
                return children[i]
        return null
    }

    function init(level, rowsCount, columnsCount) {
        if (rowsCount < 2 || columnsCount < 2) {
            console.log("init level=" + level + " error! rows=" + rowsCount + " cols=" + columnsCount)
            return
        }
        gameLevel = level + 1
        var i
        if (level === 4) {
            chatLayout = true
            var wideY = [290, 435, 580, 735, 870]
            for (i = 0; i < 45; ++i) {
                var row = Math.floor(i / 9)
                var col = i % 9
                var props = col === 0
                        ? { buttonId: i, designX: 85, designY: wideY[row], designWidth: 265, designHeight: 100,
                            fitText: false }
                        : { buttonId: i, designX: 595 + 145 * (col - 1), designY: 290 + 145 * row,
                            designWidth: 100, designHeight: 100, fitText: false }
                var b = createElement(buttonrc, props)
                if (b) {
                    b.radius = 15
                    b.visible = false
                }
            }
        } else {
            chatLayout = false
            var gapX = (1520 - columnsCount * 110) / (columnsCount - 1)
            var gapY = (680 - rowsCount * 110) / (rowsCount - 1)
            for (i = 0; i < rowsCount * columnsCount; ++i) {
                var r = Math.floor(i / columnsCount)
                var c = i % columnsCount
                var cell = createElement(buttonrc, {
                    buttonId: i, designX: 200 + (110 + gapX) * c, designY: 200 + (110 + gapY) * r,
                    designWidth: 110, designHeight: 110, fitText: false })
                if (cell) {
                    cell.radius = 15
                    cell.visible = false
                }
            }
        }
        dialog = createElement(dialogrc, {})
        // The exit element places itself at the top right.
        exitButton = createElement(exitbuttonrc, {})
    }

    function sendBtnClickMessage(id) { buttonClicked(id) }

    function setButton(btnId, text, picture, pictureFlashed, stateIndex) {
        var b = buttonById(btnId)
        if (!b)
            return
        b.visible = true
        b.setText(text, "", "")
        b.setPictureWithAnimation(picture, pictureFlashed, picture)
        b.setState(stateIndex)
    }

    function grow(b, sign) {
        b.designX -= sign * deltaWidth / 2
        b.designY -= sign * deltaHeight / 2
        b.designWidth += sign * deltaWidth
        b.designHeight += sign * deltaHeight
    }

    function flashBtn(btnId) {
        var b = buttonById(btnId)
        if (!b)
            return
        if (gameLevel === 1 && b.marked && b.buttonState !== 1)
            grow(b, 1)
        b.setState(1)
    }
    function unFlashAllBtns() {
        var list = buttons()
        for (var i = 0; i < list.length; ++i) {
            if (gameLevel === 1 && list[i].marked && list[i].buttonState === 1)
                grow(list[i], -1)
            list[i].setState(0)
        }
    }
    function showBtn(btnId) {
        // Every cell goes straight to its final marks: the target is shown again on every main
        // tick, and a flag cleared and set again would reload the target's animation each time.
        var b = buttonById(btnId)
        var list = buttons()
        for (var i = 0; i < list.length; ++i) {
            var isTarget = list[i] === b
            list[i].setMarked(isTarget)
            list[i].useButtonImageAsGifImage(isTarget && gameLevel === 1)
        }
        if (b)
            b.setState(3)
    }
    function unMarkAllBtns() {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setMarked(false)
    }
    function setProgress(percents) {
        progressTrack.visible = true
        progressTrack.value = percents / 100
    }

    function showDialog(text) {
        if (dialog)
            dialog.showDialog(text)
    }
    function hideDialog() {
        if (dialog)
            dialog.hideDialog()
    }
    function destroyDialog() {
        if (dialog) {
            dialog.destroy()
            dialog = null
        }
    }

    function setWindowParams(background, intputTextBackground, textInRectColor) { color = background }
    function setButtonBackground(normal, flash, disable, borderClr) {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setBackgroundColor(normal, flash, disable)
        if (borderClr !== undefined)
            borderColor = borderClr
    }
    function setButtonTextColors(normal, flash, disable) {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setTextColor(normal, flash, disable)
    }
    function setButtonImageColors(normal, flash, disable) {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setImageColor(normal, flash, disable)
    }
    function setButtonTextSz(text1Sz, text2Sz, text3Sz) {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setTextSz(text1Sz, text2Sz, text3Sz)
    }
    function setButtonSpecialTextSz(btnId, text1Sz, text2Sz, text3Sz) {
        var b = buttonById(btnId)
        if (b)
            b.setTextSz(text1Sz, text2Sz, text3Sz)
    }
    function setButtonBorder(normal, flash, disable, show, width, widthShow) {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setBorder(normal, flash, disable, show, width, widthShow)
    }
    function setFlashImageForButtons(use, source, colorOverlay, colorOverlayOpacity, margins) {
        var list = buttons()
        for (var i = 0; i < list.length; ++i)
            list[i].setFlashImage(use, source, colorOverlay, colorOverlayOpacity, margins)
    }
    function setDialogTextColor(tcolor) {
        if (dialog)
            dialog.setTextColor(tcolor)
    }
    function setUnreadnotificationTextColor(tcolor) {}
    function destroyUnreadnotification() {}
}
