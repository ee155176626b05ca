import QtQuick 2.15

// What every menu-like matrix screen offers its controller: the five screen signals, the
// cell, dialog, notice and connection functions, and the short styling forms (one-colour
// window, three cell backgrounds, four-argument border). A screen adds its cells in init().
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
    signal exitApplication()

    readonly property real kx: width / 1920
    readonly property real ky: height / 1080

    property var cells: []
    property var dialog: null
    property var unreadNotice: null
    property var connectionIndicator: null
    property int connectionState: -1
    // The exit mark of addCommonElements(); the console's screens go without it.
    property bool exitMark: true

    // Latest styling values, kept so that cells created after the styling get them too.
    property var styleBackground: null
    property var styleText: null
    property var styleImage: null
    property var styleBorder: null
    property var styleTextSz: null
    property var styleFlashImage: null
    property color dialogTextColor: "#FF0000"
    property color unreadTextColor: "#FF0000"

    Keys.onPressed: keyClicked(event.key)

    function createElement(file, properties) {
        var component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn(file + ": " + component.errorString())
            return null
        }
        return component.createObject(screen, properties)
    }

    // A cell of the design space; captions and pictures are set by the caller.
    function addCell(id, x, y, w, h) {
        var cell = createElement("qrc:/QML/button.qml", {
            buttonId: id, designX: x, designY: y, designWidth: w, designHeight: h, radius: 15 })
        if (cell === null)
            return null
        applyStyle(cell)
        var list = cells
        list.push(cell)
        cells = list
        return cell
    }

    // The hidden dialog and notice, the connection indicator and the exit mark.
    function addCommonElements() {
        dialog = createElement("qrc:/QML/dialog.qml", {})
        if (dialog)
            dialog.setTextColor(dialogTextColor)
        unreadNotice = createElement("qrc:/QML/unreadnotification.qml", {})
        if (unreadNotice)
            unreadNotice.setTextColor(unreadTextColor)
        connectionIndicator = createElement("qrc:/QML/connectionbutton.qml", {})
        if (connectionIndicator)
            connectionIndicator.setState(connectionState)
        if (exitMark)
            createElement("qrc:/QML/exitbutton.qml", {})
    }

    function applyStyle(cell) {
        if (styleBackground) cell.setBackgroundColor(styleBackground[0], styleBackground[1], styleBackground[2])
        if (styleText) cell.setTextColor(styleText[0], styleText[1], styleText[2])
        if (styleImage) cell.setImageColor(styleImage[0], styleImage[1], styleImage[2])
        if (styleBorder) cell.setBorder(styleBorder[0], styleBorder[1], styleBorder[2], styleBorder[3], styleBorder[4], styleBorder[5])
        if (styleTextSz) cell.setTextSz(styleTextSz[0], styleTextSz[1], styleTextSz[2])
        if (styleFlashImage) cell.setFlashImage(styleFlashImage[0], styleFlashImage[1], styleFlashImage[2], styleFlashImage[3], styleFlashImage[4])
    }
    function restyleCells() {
        for (var i = 0; i < cells.length; ++i)
            applyStyle(cells[i])
    }

    function cellById(id) {
        for (var i = 0; i < cells.length; ++i)
            if (cells[i].buttonId === id)
                return cells[i]
        return null
    }

    function sendBtnClickMessage(id) { buttonClicked(id) }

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
        unMarkAllBtns()
        cell.setMarked(true)
        cell.setState(3)
    }
    function unMarkAllBtns() {
        for (var i = 0; i < cells.length; ++i)
            cells[i].setMarked(false)
    }
    function buttonIsEnabled(id) {
        var cell = cellById(id)
        return cell !== null && cell.visible && cell.buttonState !== 2
    }
    function setButtonVisible(id, visible) {
        var cell = cellById(id)
        if (cell)
            cell.visible = visible ? true : false
    }

    function showDialog(text) { if (dialog) dialog.showDialog(text) }
    function hideDialog() { if (dialog) dialog.hideDialog() }
    function dialogIsDisplayed() { return dialog !== null && dialog.visible }
    function destroyDialog() {
        if (dialog) {
            dialog.destroy()
            dialog = null
        }
    }

    function showUnreadnotification(text) { if (unreadNotice) unreadNotice.show(text) }
    function hideUnreadnotification() { if (unreadNotice) unreadNotice.hide() }
    function destroyUnreadnotification() {
        if (unreadNotice) {
            unreadNotice.destroy()
            unreadNotice = null
        }
    }
    function setUnreadedMessagesCount(count) {}

    function changeConnectionState(state) {
        connectionState = state
        if (connectionIndicator)
            connectionIndicator.setState(state)
    }

    // Styling from the work scheme.
    function setWindowParams(background) { color = background }
    function setButtonBackground(normal, flash, disable) {
        styleBackground = [normal, flash, disable]
        restyleCells()
    }
    function setButtonTextColors(normal, flash, disable) {
        styleText = [normal, flash, disable]
        restyleCells()
    }
    function setButtonImageColors(normal, flash, disable) {
        styleImage = [normal, flash, disable]
        restyleCells()
    }
    // The short form: marked and shown cells take the flashed border colour and width.
    function setButtonBorder(normal, flash, disable, width) {
        styleBorder = [normal, flash, disable, flash, width, width]
        restyleCells()
    }
    function setButtonTextSz(size1, size2, size3) {
        styleTextSz = [size1, size2, size3]
        restyleCells()
    }
    function setDialogTextColor(tcolor) {
        dialogTextColor = tcolor
        if (dialog)
            dialog.setTextColor(tcolor)
    }
    function setUnreadnotificationTextColor(tcolor) {
        unreadTextColor = tcolor
        if (unreadNotice)
            unreadNotice.setTextColor(tcolor)
    }
    function setFlashImageForButtons(use, source, colorOverlay, colorOverlayOpacity, margins) {
        styleFlashImage = [use, source, colorOverlay, colorOverlayOpacity, margins]
        restyleCells()
    }
}
