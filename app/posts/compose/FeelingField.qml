import QtQuick
import Pelora

// The optional feeling, with an emoji icon in front; the state cuts it to its limit.
HudField {
    id: field
    property PostFormState form

    objectName: "feelingField"
    label: I18n.t("Feeling… (optional)")
    icon: "emoji_emotions"
    text: form.feeling
    onTextChanged: form.feeling = text
}
