import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The date picker: a month grid limited to first…last; `date` is the chosen "yyyy-MM-dd".
// openAt(date) opens it there; accepted() when the user confirms, nothing when dismissed.
HudDialog {
    id: picker
    property string first: ""
    property string last: ""
    property string date: ""
    property int shownYear: 2000
    property int shownMonth: 0
    readonly property var monthNames: ["January", "February", "March", "April", "May", "June", "July",
        "August", "September", "October", "November", "December"]
    readonly property int firstYear: first !== "" ? DatePick.year(first) : 1900
    readonly property int lastYear: last !== "" ? DatePick.year(last) : new Date().getFullYear() + 10

    function openAt(iso) {
        date = iso
        shownYear = DatePick.year(iso)
        shownMonth = DatePick.month(iso)
        open()
    }
    function step(delta) {
        const m = shownYear * 12 + shownMonth + delta
        if (Math.floor(m / 12) < firstYear || Math.floor(m / 12) > lastYear)
            return
        shownYear = Math.floor(m / 12)
        shownMonth = m % 12
    }

    padding: 16
    standardButtons: Dialog.Cancel | Dialog.Ok
    Component.onCompleted: {
        standardButton(Dialog.Cancel).text = Qt.binding(() => I18n.t("Cancel"))
        standardButton(Dialog.Ok).text = Qt.binding(() => I18n.t("OK"))
    }

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            text: DatePick.text(picker.date)
            textFormat: Text.PlainText
            font: Theme.headlineSmall
            color: Theme.onSurface
            Layout.leftMargin: 8
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: I18n.t(picker.monthNames[picker.shownMonth])
                textFormat: Text.PlainText
                font: Theme.titleMedium
                color: Theme.onSurface
                Layout.leftMargin: 8
            }
            ComboBox {
                id: yearBox
                model: {
                    const years = []
                    for (let y = picker.lastYear; y >= picker.firstYear; --y)
                        years.push(y)
                    return years
                }
                currentIndex: picker.lastYear - picker.shownYear
                onActivated: (index) => picker.shownYear = picker.lastYear - index
                implicitWidth: 110
                flat: true
                font: Theme.titleMedium
                Material.foreground: Theme.onSurface
                popup.bottomMargin: 12 + Theme.popupBottomMargin
            }
            Item { Layout.fillWidth: true }
            HudIconButton {
                iconName: "chevron_left"
                onClicked: picker.step(-1)
            }
            HudIconButton {
                iconName: "chevron_right"
                onClicked: picker.step(1)
            }
        }
        DayOfWeekRow {
            locale: grid.locale
            Layout.fillWidth: true
            delegate: Text {
                required property string narrowName
                text: narrowName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Theme.labelMedium
                color: Theme.muted
            }
        }
        MonthGrid {
            id: grid
            month: picker.shownMonth
            year: picker.shownYear
            locale: Qt.locale("en_US")
            Layout.fillWidth: true
            implicitWidth: 300
            delegate: Item {
                id: cell
                required property int day
                required property int month
                required property int year
                required property bool today
                readonly property string iso: DatePick.iso(year, month, day)
                readonly property bool allowed: month === grid.month && DatePick.inRange(iso, picker.first, picker.last)
                readonly property bool chosen: iso === picker.date
                implicitWidth: 40
                implicitHeight: 40
                Rectangle {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    radius: 18
                    color: cell.chosen ? Theme.primary : "transparent"
                    border.width: cell.today && !cell.chosen ? 1 : 0
                    border.color: Theme.primary
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.day
                    font: Theme.bodyMedium
                    color: cell.chosen ? Theme.onPrimary : Theme.onSurface
                    opacity: cell.month !== grid.month ? 0 : cell.allowed ? 1 : 0.38
                }
                TapHandler {
                    enabled: cell.allowed
                    onTapped: picker.date = cell.iso
                }
            }
        }
    }
}
