import QtQuick
import QtQuick.Controls
import Pelora

// A read-only date field that opens the date picker. Dates are "yyyy-MM-dd" texts
// ("" = none); shown day/month/year. `picked(date)` when the user picks one.
AbstractButton {
    id: row
    property string label
    property string value: ""
    property string first: "1900-01-01"
    property string last: ""
    signal picked(string date)

    implicitWidth: 240
    implicitHeight: 52
    leftPadding: Theme.fieldPadding
    rightPadding: Theme.fieldPadding
    topPadding: 24
    bottomPadding: 8

    onClicked: picker.openAt(DatePick.initial(value, first, last))

    background: HudFieldFrame {
        label: row.label
        floating: true
        focused: row.visualFocus || picker.opened
    }
    contentItem: Item {
        implicitHeight: dateText.implicitHeight
        Text {
            id: dateText
            anchors.left: parent.left
            anchors.right: calendar.left
            anchors.verticalCenter: parent.verticalCenter
            text: DatePick.text(row.value)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.bodyLarge
            color: row.value === "" ? Theme.muted : Theme.onSurface
        }
        HudIcon {
            id: calendar
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar_today"
            size: 16
            color: Theme.muted
        }
    }

    HudDatePicker {
        id: picker
        objectName: "picker"
        first: row.first
        last: row.last
        onAccepted: row.picked(picker.date)
    }
}
