import QtQuick 2.15

// What the chat keyboards (chatwindow.qml, chatpiewindow.qml) share: the rich-text input field
// and the current chat's history above the cells, their long styling forms, and the console's
// variant of both screens, which its calibration and chat preview show.
MatrixScreen {
    id: root

    // The console's variant: the input field and history laid out for the console's window and
    // the cell rows 40 higher, the calibration's progress bar and its result panel with three
    // buttons, and no exit mark. Set before init().
    property bool inConsole: false
    readonly property real cellsRaise: inConsole ? 40 : 0
    exitMark: !inConsole

    property color textWindowBackground: "white"
    property color textWindowText: "#000040"
    property color textWindowBorder: "#000040"
    property alias historyView: history

    Rectangle {
        id: inputFrame
        x: (root.inConsole ? 55 : 30) * root.kx
        y: (root.inConsole ? 40 : 30) * root.ky
        width: (root.inConsole ? 985 : 850) * root.kx
        height: (root.inConsole ? 170 : 230) * root.ky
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
        x: (root.inConsole ? 1085 : 910) * root.kx
        y: (root.inConsole ? 40 : 30) * root.ky
        width: (root.inConsole ? 770 : 985) * root.kx
        height: (root.inConsole ? 170 : 230) * root.ky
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

    // The calibration's progress across the top and its result panel with three buttons.
    property var dialogWithButtons: null
    property var buttonTexts: ["", "", ""]
    property real progress: 0
    Rectangle {
        objectName: "progressBar"
        visible: root.inConsole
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

    // After the cells: the result panel in the console, the common elements, the input's focus.
    function addChatElements() {
        if (inConsole) {
            dialogWithButtons = createElement("qrc:/QML/dialogwithbuttons.qml", {})
            if (dialogWithButtons) {
                dialogWithButtons.setButtonsText(buttonTexts[0], buttonTexts[1], buttonTexts[2])
                dialogWithButtons.buttonClicked.connect(root.buttonClicked)
            }
        }
        addCommonElements()
        input.forceActiveFocus()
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

    // Every cell normal and visible, ids back to the creation order.
    function enableAllBtn() {
        for (var i = 0; i < cells.length; ++i) {
            cells[i].buttonId = i
            cells[i].setEnable()
            cells[i].setMarked(false)
            cells[i].visible = true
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

    // The long styling forms: the input and history windows follow the scheme too.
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
}
