import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// A tick with its box at the leading edge and a wrapping label; it keeps no state of its own:
//   RulesTick { checked: state.ticked; onToggled: (on) => state.ticked = on }
Item {
    id: tick
    property string label
    property bool checked
    signal toggled(bool on)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    MouseArea {
        anchors.fill: parent
        onClicked: tick.toggled(!tick.checked)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 4
        CheckBox {
            id: box
            padding: 0
            checked: tick.checked
            Material.accent: Theme.primary
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => tick.checked)
                tick.toggled(wanted)
            }
        }
        Text {
            Layout.fillWidth: true
            text: tick.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.onSurface
        }
    }
}
