import QtQuick 2.15

// The custom screen: a grid of rows x columns cells that the carer composed in the designer.
// The controller builds it with init_custom and fills the cells with setButton; cells
// without a button stay hidden.
MatrixScreen {
    id: root
    objectName: "customwindow"

    function init() {}

    // The picture screens' styling sends the long forms; the text window's colours have no
    // place here, the window and cell colours do.
    function setWindowParams(background, textBackground, textColour) { color = background }
    function setButtonBackground(normal, flash, disable, border) {
        styleBackground = [normal, flash, disable]
        restyleCells()
    }

    function init_custom(rowsCount, columnsCount, defaultButtonWidth, defaultButtonHeight, screenOffsetX, screenOffsetY) {
        if (rowsCount < 2 || columnsCount < 2) {
            console.log("init error! rows=" + rowsCount + " cols=" + columnsCount)
            return
        }
        var workWidth = 1920 - 2 * screenOffsetX
        var workHeight = 1080 - 2 * screenOffsetY
        var gapX = (workWidth - columnsCount * defaultButtonWidth) / (columnsCount - 1)
        var gapY = (workHeight - rowsCount * defaultButtonHeight) / (rowsCount - 1)
        for (var i = 0; i < rowsCount * columnsCount; ++i) {
            var row = Math.floor(i / columnsCount)
            var column = i - row * columnsCount
            addCell(i, screenOffsetX + (defaultButtonWidth + gapX) * column,
                    screenOffsetY + (defaultButtonHeight + gapY) * row,
                    defaultButtonWidth, defaultButtonHeight)
        }
        dialog = createElement("qrc:/QML/dialog.qml", {})
        if (dialog)
            dialog.setTextColor(dialogTextColor)
        connectionIndicator = createElement("qrc:/QML/connectionbutton.qml", {})
        if (connectionIndicator)
            connectionIndicator.setState(connectionState)
        createElement("qrc:/QML/exitbutton.qml", {})
    }

    function hideButton(buttonID) {
        var cell = cellById(buttonID)
        if (cell)
            cell.visible = false
    }

    function setButton(btnId, text, picture, pictureFlashed, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.visible = true
        cell.setText(text, "", "")
        cell.pictureNormal = picture
        cell.pictureFlash = pictureFlashed
        cell.pictureDisable = picture
        cell.setState(stateIndex)
        cell.setForcedClickable(true)
    }

    // The designer's preview sets a state whatever the cell's present one: 2 shows a hidden
    // button in the disabled look, 0 brings it back.
    function forcedSetButtonState(id, state) {
        var cell = cellById(id)
        if (cell)
            cell.buttonState = state
    }

    function setButtonImageOpacity(opacityNormal) {
        for (var i = 0; i < cells.length; ++i)
            cells[i].setImageOpacity(opacityNormal)
    }

    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
    }
}
