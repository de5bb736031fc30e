import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import Pelora

HudRoot {
    id: root
    width: 1400
    height: 900

    HudBackground {
        anchors.fill: parent

        HudTopBar {
            id: bar
            width: parent.width
            title: "VELUNA Pelora"
            HudButton { kind: "text"; text: "Text button" }
            HudIconButton { iconName: "more_vert" }
        }

        Rectangle {
            id: rail
            anchors.top: bar.bottom
            anchors.bottom: parent.bottom
            width: 88
            color: Theme.barBackground
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 12
                spacing: 8
                HudNavButton { iconName: "home"; text: "Home"; checked: true }
                HudNavButton { iconName: "group"; text: "Friends" }
                HudNavButton { iconName: "notifications"; text: "Alerts" }
            }
        }

        RowLayout {
            anchors.top: bar.bottom
            anchors.left: rail.right
            anchors.right: parent.right
            anchors.margins: 28
            spacing: 28

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 420
                spacing: 16
                HudPanel {
                    strength: 0.8
                    padding: 22
                    Layout.fillWidth: true
                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 14
                        Text { text: "Sign in"; font: Theme.titleLarge; color: Theme.onSurface }
                        HudTextField { label: "User name"; text: "asha"; Layout.fillWidth: true }
                        HudTextField { label: "Password"; echoMode: TextInput.Password; Layout.fillWidth: true }
                        DatePickRow { label: "Birthday"; value: "1998-03-05"; last: "2026-01-01"; Layout.fillWidth: true }
                        DatePickRow { label: "Date"; Layout.fillWidth: true }
                        HudButton { text: "SIGN IN"; iconName: "login"; Layout.fillWidth: true }
                        HudButton { kind: "outlined"; text: "Create account"; Layout.fillWidth: true }
                    }
                }
                Row {
                    spacing: 12
                    HudChip { text: "Public"; iconName: "public" }
                    HudChip { text: "Friends"; checked: true }
                    HudSwitch { checked: true }
                    HudSwitch { checked: false }
                }
                HudSegmented {
                    options: [{ value: "day", label: "Day" }, { value: "week", label: "Week" }, { value: "month", label: "Month" }]
                    current: "week"
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 16
                HudCard {
                    Layout.fillWidth: true
                    padding: 16
                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 10
                        RowLayout {
                            spacing: 12
                            Avatar { name: "asha"; size: 42 }
                            Avatar { name: "क्षमा"; size: 42 }
                            Avatar { name: "👨‍👩‍👧 home"; size: 42 }
                            Avatar { name: ""; size: 42 }
                            Avatar { name: "broken"; url: "/media/none.png"; size: 42 }
                            ColumnLayout {
                                spacing: 0
                                Text { text: "Asha Rao"; font: Theme.titleMedium; color: Theme.onSurface }
                                Text { text: "2 h · Public"; font: Theme.labelMedium; color: Theme.muted }
                            }
                        }
                        Text { text: "Body text on a card. This is how a post reads."; font: Theme.bodyLarge; color: Theme.onSurface }
                        HudDivider { Layout.fillWidth: true }
                        HudListRow { text: "Saved posts"; iconName: "bookmark"; Layout.fillWidth: true }
                        HudListRow { text: "Memories"; iconName: "history"; selected: true; Layout.fillWidth: true }
                    }
                }
                RowLayout {
                    spacing: 16
                    Layout.fillWidth: true
                    HudCard {
                        Layout.preferredWidth: 300
                        Layout.preferredHeight: 200
                        EmptyState { anchors.fill: parent; icon: "group"; text: "Welcome to VELUNA Pelora" }
                    }
                    OpenExternalPanel {
                        Layout.preferredWidth: 360
                        Layout.preferredHeight: 200
                        url: "https://youtu.be/abc"
                    }
                }
                Row {
                    spacing: 16
                    HudFab { iconName: "edit" }
                    HudSpinner { running: true }
                    ProgressBar { value: 0.6; width: 160; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }

        HudSnackBar { id: snack }
        Timer { interval: 300; running: true; onTriggered: snack.show("Saved.") }
        DatePickRow { id: openPicker; visible: false; value: "1998-03-05" }
        Timer { interval: 400; running: Qt.application.arguments.indexOf("picker") >= 0; onTriggered: openPicker.clicked() }
    }
}
