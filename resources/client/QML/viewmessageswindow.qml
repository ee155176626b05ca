import QtQuick 2.15

// The history of a chat (and the news of a feed) beside six cells: scroll up, write, scroll
// down, back to the list, main menu and alarm.
ListScreen {
    id: root
    objectName: "viewmessageswindow"

    listX: 60
    listY: 105
    listWidth: 960
    listHeight: 720

    function init() {
        addListCell(0, 1230, 120, "", "qrc:/PICTURES/scroll_vertical_top.svg")
        addListCell(1, 1230, 395, qsTr("Написать"), "")
        addListCell(2, 1230, 670, "", "qrc:/PICTURES/scroll_vertical_bottom.svg")
        addListCell(3, 1505, 120, qsTr("К списку\nчатов"), "")
        addListCell(4, 1505, 395, qsTr("Главный\nэкран"), "")
        addListCell(5, 1505, 670, "", "qrc:/PICTURES/attention.svg")
        addCommonElements()
    }

    function setWriteButtonEnabled() {
        var cell = cellById(1)
        if (cell)
            cell.setEnable()
    }
    function setWriteButtonDisabled() {
        var cell = cellById(1)
        if (cell)
            cell.setDisable()
    }
    function setPictureForWriteBtn(pic) {
        var cell = cellById(1)
        if (cell)
            cell.setPictureWithAnimation(pic, pic, pic)
    }
    function setTextBtnText(txtWrite, txtChatList, txtMainW) {
        var captions = [[1, txtWrite], [3, txtChatList], [4, txtMainW]]
        for (var i = 0; i < captions.length; ++i) {
            var cell = cellById(captions[i][0])
            if (cell)
                cell.setText(captions[i][1], "", "")
        }
    }
}
