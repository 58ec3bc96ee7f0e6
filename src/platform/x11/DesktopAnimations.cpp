#include "platform/x11/DesktopAnimations.h"

#include <gio/gio.h>

namespace quillmere {
namespace {

constexpr const char* schemaId = "org.gnome.desktop.interface";
constexpr const char* key = "enable-animations";

} // namespace

struct DesktopAnimations::Setting {
    explicit Setting(GSettings* settings) : settings(settings) {}
    ~Setting() { g_object_unref(settings); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    GSettings* settings;
};

DesktopAnimations::DesktopAnimations() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema)
        return;
    if (g_settings_schema_has_key(schema, key)) {
        GSettingsSchemaKey* found = g_settings_schema_get_key(schema, key);
        if (g_variant_type_equal(g_settings_schema_key_get_value_type(found), G_VARIANT_TYPE_BOOLEAN))
            setting_ = std::make_unique<Setting>(g_settings_new_full(schema, nullptr, nullptr));
        g_settings_schema_key_unref(found);
    }
    g_settings_schema_unref(schema);
}

DesktopAnimations::~DesktopAnimations() = default;

std::optional<bool> DesktopAnimations::enabled() const {
    if (!setting_)
        return std::nullopt;
    return g_settings_get_boolean(setting_->settings, key) != FALSE;
}

} // namespace quillmere
