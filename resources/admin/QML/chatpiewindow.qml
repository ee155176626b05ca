import QtQuick 2.15

// The console's sector keyboard (calibration and the chat preview): the client's screen with
// the input field and history laid out for the console's window and no exit mark. Built on
// the client's MatrixScreen.qml and PiePiece.qml.
MatrixScreen {
    id: root
    objectName: "chatpiewindow"

    property color textWindowBackground: "white"
    property color textWindowText: "#000040"
    property color textWindowBorder: "#000040"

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
        for (var i = 0; i < 8; ++i) {
            var sector = createElement("qrc:/QML/PiePiece.qml", { buttonId: i, angleIndex: i })
            if (sector === null)
                continue
            applyStyle(sector)
            var list = cells
            list.push(sector)
            cells = list
        }
        addConsoleElements()
        input.forceActiveFocus()
    }

    // The sectors keep their ids: every one normal and visible again.
    function enableAllBtn() {
        for (var i = 0; i < cells.length; ++i) {
            cells[i].buttonId = i
            cells[i].setEnable()
            cells[i].setMarked(false)
            cells[i].visible = true
        }
    }
    function recalculateBtnIds() {
        console.log("recalculateBtnIds: the sectors keep their ids")
    }
    function setBtn(btnId, text, picture, stateIndex) {
        var sector = cellById(btnId)
        if (!sector)
            return
        sector.setText(text)
        sector.picture = picture === undefined ? "" : picture
        if (stateIndex === 2)
            sector.setDisable()
        else {
            sector.setEnable()
            sector.setState(stateIndex)
        }
    }
    function getBtnText(btnId) {
        var sector = cellById(btnId)
        return sector ? sector.text : ""
    }

    function setInputText(str) {
        input.text = str
        input.cursorPosition = input.length
    }

    function scrollList() {
        history.positionViewAtEnd()
    }

    // The long styling forms; the sectors' pictures take the colour of their caption.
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
    function setButtonImageColors(normal, flash, disable) {}
    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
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
