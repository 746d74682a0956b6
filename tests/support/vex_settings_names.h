// The names of the 25 numbers the export settings keep under HKCU\Software\Vextra\PROEOptions,
// written down once for the tests that check the registry file.
#pragma once

namespace vextest {

// Each entry is a value name under kUserOptionsKey, in the form that userOptionNumber and
// UiTest::registryNumber take; there a missing value, or one that is not a DWORD, reads back as
// -1000. std::size(kSettingsNumberNames) gives the count of entries, so a test looping over the
// names needs no count of its own.
inline const char* const kSettingsNumberNames[] = {"measure",
                                                   "save_as_type",
                                                   "export_stl",
                                                   "export_shaded",
                                                   "export_hidden",
                                                   "export_configs",
                                                   "quality",
                                                   "config_dialog_option",
                                                   "sheet_dialog_option",
                                                   "isStamp",
                                                   "last_alignment",
                                                   "export_mass_property",
                                                   "export_part_mass_property",
                                                   "export_datums",
                                                   "export_part_datums",
                                                   "export_with_node",
                                                   "datum_transparency",
                                                   "family_table_option",
                                                   "part_family_table_option",
                                                   "part_config_dialog_option",
                                                   "export_bom_table",
                                                   "bom_table_option",
                                                   "allow_correct_measurement",
                                                   "maintain_aspect_ratio",
                                                   "do_not_resize"};

}  // namespace vextest
