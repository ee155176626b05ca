import QtQuick 2.15

// The console's picture calibration: 4 x 4 picture cells (calibpicbutton.qml, ids 0-15 row by
// row) under a progress bar, with the message panel and the panel with the result's buttons.
Rectangle {
    id: screen
    width: 1920
    height: 1080
    color: "#94B2D6"
    focus: true

    signal buttonClicked(int id)
    signal keyClicked(int id)
    signal keyReleaseClicked(int id)
    signal newsListScrolled(int index)

    property var cells: []
    property var dialog: null
    property var dialogWithButtons: null
    property var buttonTexts: ["", "", ""]
    property real progress: 0

    Rectangle {
        id: progressBar
        objectName: "progressBar"
        x: 0
        y: 0
        width: parent.width
        height: 5
        color: "grey"
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, screen.progress))
            height: parent.height
            color: "red"
        }
    }

    function createElement(file, properties) {
        var component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn(file + ": " + component.errorString())
            return null
        }
        return component.createObject(screen, properties)
    }

    function init() {
        for (var i = 0; i < cells.length; ++i)
            cells[i].destroy()
        var list = []
        for (var row = 0; row < 4; ++row) {
            for (var col = 0; col < 4; ++col) {
                var cell = createElement("qrc:/QML/calibpicbutton.qml", {
                    buttonId: row * 4 + col, width: 150, height: 150, radius: 15,
                    x: (264 + 414 * col) * screen.width / 1920, y: (96 + 246 * row) * screen.height / 1080 })
                if (cell === null)
                    continue
                cell.clicked.connect(screen.buttonClicked)
                list.push(cell)
            }
        }
        cells = list
        dialog = createElement("qrc:/QML/dialog.qml", {})
        dialogWithButtons = createElement("qrc:/QML/dialogwithbuttons.qml", {})
        if (dialogWithButtons) {
            dialogWithButtons.setButtonsText(buttonTexts[0], buttonTexts[1], buttonTexts[2])
            dialogWithButtons.buttonClicked.connect(screen.buttonClicked)
        }
    }

    function cellById(id) {
        for (var i = 0; i < cells.length; ++i)
            if (cells[i].buttonId === id)
                return cells[i]
        return null
    }

    function setBtn(btnId, text, picture, stateIndex) { setBtn2(btnId, text, picture, picture, stateIndex) }
    function setBtn2(btnId, text, picture, pictureFlash, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.setText(text)
        cell.picture = picture
        cell.pictureFlash = pictureFlash
        cell.setState(stateIndex)
    }
    function flashBtn(id) {
        var cell = cellById(id)
        if (cell)
            cell.setState(1)
    }
    function unFlashAllBtns() {
        for (var i = 0; i < cells.length; ++i)
            cells[i].setState(0)
    }
    function showBtn(id) {
        var cell = cellById(id)
        if (!cell)
            return
        for (var i = 0; i < cells.length; ++i)
            cells[i].setMarked(false)
        cell.setState(3)
        cell.setMarked(true)
    }

    // Setting the text already shown changes nothing, so the per-tick calls cost little.
    function showDialog(text) {
        if (dialogWithButtons)
            dialogWithButtons.hideDialog()
        if (dialog)
            dialog.showDialog(text)
    }
    function showDialogWithButtons(text) {
        if (dialog)
            dialog.hideDialog()
        if (dialogWithButtons)
            dialogWithButtons.showDialog(text)
    }
    function hideDialog() {
        if (dialog)
            dialog.hideDialog()
        if (dialogWithButtons)
            dialogWithButtons.hideDialog()
    }
    function destroyDialog() {
        if (dialog) {
            dialog.destroy()
            dialog = null
        }
        if (dialogWithButtons) {
            dialogWithButtons.destroy()
            dialogWithButtons = null
        }
    }
    function setDialogBtnsText(text1, text2, text3) {
        buttonTexts = [text1, text2, text3]
        if (dialogWithButtons)
            dialogWithButtons.setButtonsText(text1, text2, text3)
    }
    function setProgress(percent) { progress = percent / 100 }
    function changeConnectionState(state) {}
    function showUnreadnotification(text) {}
    function hideUnreadnotification() {}
    function setUnreadedMessagesCount(count) {}

    // Styling from the work scheme, called as for the chat keyboard: of the window's colours only
    // the background, and the picture cells' looks (the border colour comes separately).
    function setWindowParams(background, chatBackground, chatText) { color = background }
    function setButtonBackground(normal, flash, disable, border) {
        for (var i = 0; i < cells.length; ++i)
            cells[i].backgrounds = [normal, flash, disable]
    }
    function setButtonTextColors(normal, flash, disable) {
        for (var i = 0; i < cells.length; ++i)
            cells[i].textColor = normal
    }
    // Reaches only items named "button": none of the picture cells.
    function setButtonImageColors(normal, flash, disable) {
        for (var i = 0; i < screen.children.length; ++i)
            if (screen.children[i].objectName === "button" && screen.children[i].setImageColor)
                screen.children[i].setImageColor(normal, flash, disable)
    }
    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        for (var i = 0; i < cells.length; ++i) {
            cells[i].borderNormal = normal
            cells[i].borderShow = show === undefined ? flash : show
            cells[i].borderWidth = width === undefined ? show : width
            cells[i].showBorderWidth = showWidth === undefined ? (width === undefined ? show : width) : showWidth
        }
    }
    function setButtonTextSz(size1, size2, size3) {
        for (var i = 0; i < cells.length; ++i)
            cells[i].textSize = size1
    }
    function setButtonSpecialTextSz(btnId, size1, size2, size3) {}
    function setDialogTextColor(tcolor) {
        if (dialog)
            dialog.setTextColor(tcolor)
        if (dialogWithButtons)
            dialogWithButtons.setTextColor(tcolor)
    }
    function setUnreadnotificationTextColor(tcolor) {}
    function setFlashImageForButtons(use, source, colorOverlay, colorOverlayOpacity, margins) {}
}
