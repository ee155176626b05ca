import QtQuick 2.15

// The body scheme pieced from pictures: sixteen parts of the figure, each a cell showing its
// piece, and the exit cell. The controller gives the pictures through setBtn.
MatrixScreen {
    id: root
    objectName: "bodyschemewindow"

    // Centre x, centre y, width, height of each cell in the design space: head, throat, chest,
    // stomach; left shoulder, arm, hand, leg, shin, foot; the same on the right; exit.
    readonly property var places: [
        [960, 145, 165, 100], [960, 229, 130, 50], [960, 312, 185, 100], [960, 422, 185, 100],
        [1127, 312, 125, 100], [1127, 422, 125, 100], [1127, 512, 125, 60], [1010, 542, 90, 120],
        [1030, 667, 105, 115], [1025, 762, 90, 60],
        [793, 312, 125, 100], [793, 422, 125, 100], [793, 512, 125, 60], [912, 542, 90, 120],
        [890, 667, 105, 115], [897, 762, 90, 60],
        [960, 920, 265, 110]
    ]

    function init() {
        for (var i = 0; i < places.length; ++i) {
            var p = places[i]
            addCell(i, p[0] - p[2] / 2, p[1] - p[3] / 2, p[2], p[3])
        }
        addCommonElements()
    }

    function setBtn(btnId, text, picture, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.setText(text, "", "")
        if (picture !== undefined && picture !== "")
            cell.setPictureWithAnimation(picture, picture, picture)
        cell.setState(stateIndex)
    }

    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
    }
}
