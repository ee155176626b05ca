import QtQuick 2.15

// A matrix screen with a scrollable list of rich-text lines, the context property
// "messagesHist", beside its cells: the message history, the news feed and the notes. The
// screen sets where the list lies and adds its cells in init().
MatrixScreen {
    id: screen

    property real listX: 60
    property real listY: 105
    property real listWidth: 960
    property real listHeight: 720
    property int listWrapMode: Text.Wrap
    property color listBackground: "white"
    property color listTextColour: "#000040"
    property color listBorderColour: "#000040"

    readonly property alias list: listView

    Rectangle {
        id: frame
        objectName: "listframe"
        x: screen.listX * screen.kx
        y: screen.listY * screen.ky
        width: screen.listWidth * screen.kx
        height: screen.listHeight * screen.ky
        color: screen.listBackground
        border.color: screen.listBorderColour
        border.width: 2
        clip: true

        ListView {
            id: listView
            objectName: "listMessagesHist"
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            spacing: 1
            model: typeof messagesHist !== "undefined" ? messagesHist : null
            delegate: Text {
                width: listView.width - 4
                text: display
                textFormat: Text.RichText
                wrapMode: screen.listWrapMode
                color: screen.listTextColour
                font.family: "Tahoma"
                font.pointSize: Math.max(1, 22 * Math.min(screen.kx, screen.ky))
            }
        }
    }

    // true: the beginning of the list; false: its end, then on downward.
    function scrollList(up) {
        if (up) {
            listView.positionViewAtBeginning()
        } else {
            listView.positionViewAtEnd()
            scrollingList(false)
        }
    }
    // A flick of twice the list's height, towards the beginning when up.
    function scrollingList(up) {
        listView.flick(0, (up ? 2 : -2) * listView.height)
    }
    function scrollingListByItem(up) {
        if (up)
            listView.decrementCurrentIndex()
        else
            listView.incrementCurrentIndex()
        listView.positionViewAtIndex(listView.currentIndex, ListView.Beginning)
        newsListScrolled(listView.currentIndex)
    }
    function scrollingListToItem(index, callEvent) {
        listView.positionViewAtIndex(index, ListView.Beginning)
        listView.currentIndex = index
        if (callEvent)
            newsListScrolled(index)
    }

    // The long styling forms: window, list background and list text; cell backgrounds and
    // the list's border.
    function setWindowParams(background, intputTextBackground, textInRectColor) {
        color = background
        if (intputTextBackground !== undefined)
            listBackground = intputTextBackground
        if (textInRectColor !== undefined)
            listTextColour = textInRectColor
    }
    function setButtonBackground(normal, flash, disable, borderClr) {
        styleBackground = [normal, flash, disable]
        if (borderClr !== undefined)
            listBorderColour = borderClr
        restyleCells()
    }

    // A cell with a caption or a picture; its picture in every state.
    function addListCell(id, x, y, caption, picture) {
        var cell = addCell(id, x, y, 160, 160)
        if (!cell)
            return null
        if (caption !== "")
            cell.setText(caption, "", "")
        if (picture !== "")
            cell.setPictureWithAnimation(picture, picture, picture)
        return cell
    }
}
