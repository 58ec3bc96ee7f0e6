// Qt's portable key names where the shell's accelerators name the key otherwise.
const acceleratorKeys = {
    Esc: 'Escape', Space: 'space', Backspace: 'BackSpace', Del: 'Delete', Ins: 'Insert', PgUp: 'Page_Up',
    PgDown: 'Page_Down', Return: 'Return', Enter: 'KP_Enter', ',': 'comma', '.': 'period', '/': 'slash',
    ';': 'semicolon', "'": 'apostrophe', '[': 'bracketleft', ']': 'bracketright', '-': 'minus',
    '=': 'equal', '`': 'grave', '\\': 'backslash', '+': 'plus',
};
const acceleratorModifiers = {Meta: '<Super>', Ctrl: '<Control>', Alt: '<Alt>', Shift: '<Shift>'};

// "Meta+Alt+Left" as the shell writes it, "<Super><Alt>Left"; null when it is not one key with modifiers.
// With the X key code of the key's place the key is written as that code ("<Super>0x2f"), which the shell
// matches by the key pressed rather than by what the keyboard layout makes it type.
function acceleratorOf(keys, keyCode) {
    const parts = keys.endsWith('++') ? [...keys.slice(0, -2).split('+'), '+'] : keys.split('+');
    const key = parts.pop();
    if (!key || parts.some(modifier => !acceleratorModifiers[modifier]))
        return null;
    const name = Number.isInteger(keyCode) && keyCode > 0 && keyCode < 256
        ? `0x${keyCode.toString(16).padStart(2, '0')}`
        : acceleratorKeys[key] || (key.length === 1 ? key.toLowerCase() : key);
    return parts.map(modifier => acceleratorModifiers[modifier]).join('') + name;
}
