import QtQuick 2.15

// The patient's notes, the selected one in bold, beside nine cells: previous and next note,
// main menu, chat list, forward, save one, save all, new note and alarm.
ListScreen {
    id: root
    objectName: "noteswindow"

    listX: 60
    listY: 105
    listWidth: 875
    listHeight: 720
    listWrapMode: Text.WrapAnywhere

    function init() {
        addListCell(0, 1095, 120, "", "qrc:/PICTURES/scroll_vertical_top.svg")
        addListCell(1, 1370, 120, qsTr("На\nглавный\nэкран"), "")
        addListCell(2, 1645, 120, qsTr("К списку\nчатов"), "")
        addListCell(3, 1095, 395, qsTr("Выбрать\nзаметку"), "")
        addListCell(4, 1370, 395, qsTr("Сохранить\nзаметку"), "")
        addListCell(5, 1645, 395, qsTr("Сохранить\nвсе\nзаметки"), "")
        addListCell(6, 1095, 670, "", "qrc:/PICTURES/scroll_vertical_bottom.svg")
        addListCell(7, 1370, 670, qsTr("Новая\nзаметка"), "")
        addListCell(8, 1645, 670, "", "qrc:/PICTURES/attention.svg")
        addCommonElements()
    }

    function setTextBtnText(txtMainW, txtChatList, txtSelectNote, txtSaveNote, txtSaveAllNotes, txtNewNote) {
        var captions = [[1, txtMainW], [2, txtChatList], [3, txtSelectNote], [4, txtSaveNote],
                        [5, txtSaveAllNotes], [7, txtNewNote]]
        for (var i = 0; i < captions.length; ++i) {
            var cell = cellById(captions[i][0])
            if (cell)
                cell.setText(captions[i][1], "", "")
        }
    }
}
