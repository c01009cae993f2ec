#pragma once
// The settings window's pages as data: one row per control, in the order the
// controls are made, so that the window reads like its layout table and
// SettingBuilder is the only code that makes controls from it.

#include <wx/gdicmn.h>

#include <vector>

enum class SettingControlKind {
  GroupBox,
  StaticText,
  SpinControl,
  CheckBox,
  DirControl,
  EntryField,
  Button,
  ListBox,
  Notebook,
  FontPicker,
};

struct SettingPage;

// What a row sets beyond kind, name, text, place and size; the defaults are
// those of a plain enabled control without style flags.
struct SettingOptions {
  long style = 0;
  bool ticked = false;
  bool enabled = true;
  int minimum = 0;  // spin controls: range and value
  int maximum = 0;
  int value = 0;
  const char* filter = "";  // the directory control's file filter
  int filterIndex = 0;
  std::vector<const char*> items;  // list boxes, UTF-8
  std::vector<SettingPage> pages;  // notebooks

  SettingOptions& disabled() {
    enabled = false;
    return *this;
  }
};

struct SettingControl {
  SettingControlKind kind;
  long id;
  const char* name;
  // UTF-8: the label, or an entry field's or spin control's initial text.
  const char* text;
  wxPoint position;
  wxSize size;  // wxDefaultSize: the toolkit's default for the control
  SettingOptions options;
};

struct SettingPage {
  const char* title;  // UTF-8
  long id;
  const char* name;
  std::vector<SettingControl> controls;
};

// The pages of the window's notebook, in the order they are added. Read
// after the program has started, once the identifiers are drawn.
const std::vector<SettingPage>& settingPages();
