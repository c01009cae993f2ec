#pragma once
// Something code without windows found that the reader is to be told of:
// a message box, or the error report. It is handed back with the result of
// the work that found it, and the GUI decides when to show it (through
// UiRequests::show), so that the work itself never waits on the reader.

#include <wx/string.h>

#include <vector>

struct Problem {
  enum class Kind { message, errorReport };

  // A box with boxText under boxCaption.
  static Problem message(const wxString& boxText, const wxString& boxCaption) {
    Problem problem;
    problem.kind = Kind::message;
    problem.text = boxText;
    problem.caption = boxCaption;
    return problem;
  }
  // The error report: its cause, what the reader is told, and where it was
  // found (class, operation, source line).
  static Problem errorReport(const wxString& reportCause, const wxString& told,
                             const wxString& reportClass, const wxString& reportOperation,
                             const wxString& reportLine) {
    Problem problem;
    problem.kind = Kind::errorReport;
    problem.cause = reportCause;
    problem.text = told;
    problem.className = reportClass;
    problem.operation = reportOperation;
    problem.line = reportLine;
    return problem;
  }

  Kind kind = Kind::message;
  wxString text;     // the box's text, or the report's message
  wxString caption;  // of a box
  wxString cause, className, operation, line;  // of a report
};

using Problems = std::vector<Problem>;
