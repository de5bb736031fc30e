import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A dense filled text field with a floating label. `hint` shows once the label has floated.
TextField {
    id: field
    property string label
    property string hint

    leftPadding: Theme.fieldPadding
    rightPadding: Theme.fieldPadding
    topPadding: label !== "" ? 24 : Theme.fieldPadding
    bottomPadding: label !== "" ? 8 : Theme.fieldPadding
    topInset: 0
    bottomInset: 0
    font: Theme.bodyLarge
    color: Theme.onSurface
    placeholderText: label === "" || activeFocus ? hint : ""
    placeholderTextColor: Theme.muted
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary

    background: HudFieldFrame {
        label: field.label
        focused: field.activeFocus
        floating: field.activeFocus || field.text !== "" || field.preeditText !== ""
    }
}
