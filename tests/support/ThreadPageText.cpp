/*
 * Joins the message bodies into one page, numbering them as it goes; bodies are inserted as they
 * are, so markup in them takes effect.
 */
#include "support/ThreadPageText.h"

wxString threadPage(const std::vector<std::string>& messageBodies) {
  std::string page = "<html> \n<head> \n<title>t</title> \n</head>  \n<body>   \n";
  int number = 0;
  for (const std::string& body : messageBodies) {
    const std::string n = std::to_string(++number);
    page += "<a name=\"" + n + "\"></a>" + n +
            " ：<b><font color=\"#006600\">名無しさん</font></b> [sage] 2024/01/02<br> " + body +
            "<br><br>\n";
  }
  page += "</body> \n</html> \n";
  return wxString::FromUTF8(page);
}
