import QtQuick 2.15

// A page screen: 18 picture cells in 3 rows of 6, each with a caption and an unread marker.
// The controller fills every cell of a page with setButton; the contact list and the list of
// news feeds both use it.
MatrixScreen {
    id: root
    objectName: "contactswindow"

    readonly property var arrowPictures: ["", "qrc:/PICTURES/arrow_vertical_top.svg",
        "qrc:/PICTURES/arrow_vertical_bottom.svg", "qrc:/PICTURES/arrow_horizontal_right.svg"]

    function init() {
        for (var i = 0; i < 18; ++i) {
            var cell = createElement("qrc:/QML/contactbutton.qml", {
                buttonId: i, designX: 215 + 265 * (i % 6), designY: 185 + 265 * Math.floor(i / 6),
                designWidth: 165, designHeight: 165, radius: 15, visible: false })
            if (cell === null)
                continue
            applyStyle(cell)
            var list = cells
            list.push(cell)
            cells = list
        }
        addCommonElements()
    }

    // type 0 an entry (caption and, when visible, its picture); 1, 2, 3 scroll up, scroll down
    // and exit (their arrow, no caption); state 0 normal, 2 disabled.
    function setButton(btnId, visible, type, state, name, picture) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.visible = visible ? true : false
        if (type === 0) {
            cell.tintPicture = false
            cell.setText(name)
            if (visible)
                cell.setPicture(picture)
        } else {
            cell.tintPicture = type >= 1 && type <= 3
            cell.setText("")
            cell.setPicture(cell.tintPicture ? arrowPictures[type] : "")
        }
        if (state === 2)
            cell.setDisable()
        else
            cell.setEnable()
    }
    function setUnreadedMessagesCount(btnId, count) {
        var cell = cellById(btnId)
        if (cell)
            cell.setUnreadCount(count)
    }
    function clearAllUnreadedMessages() {
        for (var i = 0; i < cells.length; ++i)
            cells[i].setUnreadCount(0)
    }

    // The pictures keep their own colours, and a shown cell is not marked.
    function setButtonImageColors(normal, flash, disable) {}
    function unMarkAllBtns() {}
    function showBtn(id) {
        var cell = cellById(id)
        if (cell)
            cell.setState(3)
    }
}
