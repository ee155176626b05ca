import QtQuick 2.15

// The console's chat keyboard (calibration and the chat preview): the client's screen with the
// input field and history laid out for the console's window, the cell rows 40 higher, and no
// exit mark. Built on the client's MatrixScreen.qml.
MatrixScreen {
    id: root
    objectName: "chatwindow"

    property color textWindowBackground: "white"
    property color textWindowText: "#000040"
    property color textWindowBorder: "#000040"

    readonly property var firstColumnCaptions: ["ПРИВЕТ", "КАК ДЕЛА?", "ОТЛИЧНО", "ДОБАВИТЬ\nВ ЗАМЕТКИ",
                                                 "ПОСМОТРЕТЬ\nВСЕ СООБЩЕНИЯ"]
    readonly property var firstColumnY: [290, 435, 580, 735, 870]

    Rectangle {
        id: inputFrame
        x: 55 * root.kx
        y: 40 * root.ky
        width: 985 * root.kx
        height: 170 * root.ky
        color: root.textWindowBackground
        border.width: 3
        border.color: root.textWindowBorder
        clip: true

        TextEdit {
            id: input
            objectName: "inputField"
            anchors.fill: parent
            anchors.margins: 6
            focus: true
            textFormat: TextEdit.RichText
            font.family: "Tahoma"
            font.pointSize: Math.max(1, 40 * Math.min(root.kx, root.ky))
            color: root.textWindowText
            horizontalAlignment: TextEdit.AlignLeft
            verticalAlignment: TextEdit.AlignVCenter
            wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
            Keys.onPressed: root.keyClicked(event.key)
            Keys.onReleased: root.keyReleaseClicked(event.key)
        }
    }

    Rectangle {
        id: historyFrame
        x: 1085 * root.kx
        y: 40 * root.ky
        width: 770 * root.kx
        height: 170 * root.ky
        color: root.textWindowBackground
        border.width: 3
        border.color: root.textWindowBorder

        ListView {
            id: history
            objectName: "historyList"
            anchors.fill: parent
            anchors.margins: 6
            clip: true
            spacing: 1
            model: typeof messages !== "undefined" ? messages : null
            delegate: Text {
                width: history.width
                text: model.display
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.family: "Tahoma"
                font.pointSize: Math.max(1, 22 * Math.min(root.kx, root.ky))
                color: root.textWindowText
            }
        }
    }

    function init() {
        for (var r = 0; r < 5; ++r) {
            var first = addCell(r * 9, 85, firstColumnY[r], 265, 100)
            if (first)
                first.setText(firstColumnCaptions[r])
            for (var c = 1; c < 9; ++c)
                addCell(r * 9 + c, 595 + 145 * (c - 1), 290 + 145 * r, 100, 100)
        }
        addConsoleElements()
        input.forceActiveFocus()
    }

    // Every cell normal and visible, ids back to the creation order.
    function enableAllBtn() {
        for (var i = 0; i < cells.length; ++i) {
            cells[i].buttonId = i
            cells[i].setEnable()
            cells[i].setMarked(false)
            cells[i].visible = true
        }
    }
    // Enabled cells take the next id from 0 in creation order, disabled ones -1.
    function recalculateBtnIds() {
        var next = 0
        for (var i = 0; i < cells.length; ++i)
            cells[i].buttonId = cells[i].buttonState === 2 ? -1 : next++
    }
    function setBtn(btnId, text, picture, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.setText(text)
        var source = picture === undefined ? "" : picture
        cell.pictureNormal = source
        cell.pictureFlash = source
        cell.pictureDisable = source
        cell.animatedPicture = ""
        cell.pictureAsAnimation = false
        if (stateIndex === 2)
            cell.setDisable()
        else {
            cell.setEnable()
            cell.setState(stateIndex)
        }
    }
    function getBtnText(btnId) {
        var cell = cellById(btnId)
        return cell ? cell.text : ""
    }

    function setInputText(str) {
        input.text = str
        input.cursorPosition = input.length
    }

    function scrollList() {
        history.positionViewAtEnd()
        history.flick(0, -8 * history.height)
    }
    function scrollingList(up) {
        history.flick(0, (up ? 2 : -2) * history.height)
    }

    // The long styling forms of the chat keyboard.
    function setWindowParams(background, textBackground, textColour) {
        color = background
        textWindowBackground = textBackground
        textWindowText = textColour
    }
    function setButtonBackground(normal, flash, disable, textWindowBorderColour) {
        styleBackground = [normal, flash, disable]
        textWindowBorder = textWindowBorderColour
        restyleCells()
    }
    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
    }
    // After setButtonTextSz, which gives every cell the general sizes again.
    function setButtonSpecialTextSz(btnId, size1, size2, size3) {
        var cell = cellById(btnId)
        if (cell)
            cell.setTextSz(size1, size2, size3)
    }

    // The calibration's progress across the top and its result panel with three buttons.
    property var dialogWithButtons: null
    property var buttonTexts: ["", "", ""]
    property real progress: 0
    Rectangle {
        objectName: "progressBar"
        z: 50
        width: root.width
        height: 5
        color: "grey"
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, root.progress))
            height: parent.height
            color: "red"
        }
    }
    function setProgress(percent) { progress = percent / 100 }
    function setDialogBtnsText(text1, text2, text3) {
        buttonTexts = [text1, text2, text3]
        if (dialogWithButtons)
            dialogWithButtons.setButtonsText(text1, text2, text3)
    }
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

    // The client's common elements without its exit mark.
    function addConsoleElements() {
        dialogWithButtons = createElement("qrc:/QML/dialogwithbuttons.qml", {})
        if (dialogWithButtons) {
            dialogWithButtons.setButtonsText(buttonTexts[0], buttonTexts[1], buttonTexts[2])
            dialogWithButtons.buttonClicked.connect(root.buttonClicked)
        }
        dialog = createElement("qrc:/QML/dialog.qml", {})
        if (dialog)
            dialog.setTextColor(dialogTextColor)
        unreadNotice = createElement("qrc:/QML/unreadnotification.qml", {})
        if (unreadNotice)
            unreadNotice.setTextColor(unreadTextColor)
        connectionIndicator = createElement("qrc:/QML/connectionbutton.qml", {})
        if (connectionIndicator)
            connectionIndicator.setState(connectionState)
    }
}
