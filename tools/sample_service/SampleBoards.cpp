/*
 * Builds two fixed tables of boards in code and looks boards up in them by key. Both tables are
 * function-local statics, made on the first call and unchanged afterwards, so references and
 * pointers into them stay good for the rest of the run. The lookup goes through the same two
 * accessors, which means it needs no setup call first.
 */
#include "tools/sample_service/SampleBoards.h"

namespace SampleService {

namespace {

std::vector<SampleCategory> makeCategories() {
  // A row holds just the category and its boards' keys and names; host and server are filled in
  // below from the board's position.
  struct Row {
    const char* category;
    std::vector<std::pair<const char*, const char*>> boards;
  };
  // "news" comes before "newsplus", whose key contains it.
  const std::vector<Row> rows = {
      {"ニュース",
       {{"news", "ニュース速報"},
        {"newsplus", "ニュース速報+"},
        {"geino", "芸能速報"},
        {"localnews", "地域ニュース"},
        {"scienceplus", "科学ニュース"},
        {"bizplus", "経済ニュース"},
        {"worldnews", "国際ニュース"}}},
      {"趣味",
       {{"fish", "釣り"},
        {"train", "鉄道"},
        {"camera", "写真・カメラ"},
        {"cook", "料理"},
        {"engei", "園芸"},
        {"bgame", "将棋・囲碁"},
        {"mokei", "模型"}}},
      {"実況",
       {{"livebase", "野球実況"},
        {"livefoot", "サッカー実況"},
        {"livetv", "テレビ実況"},
        {"liveradio", "ラジオ実況"},
        {"liveweather", "天気実況"},
        {"livesenkyo", "選挙実況"}}},
      {"ＰＣ等",
       {{"tech", "プログラム"},
        {"hard", "ハードウェア"},
        {"software", "ソフトウェア"},
        {"network", "ネットワーク"},
        {"sec", "セキュリティ"},
        {"linux", "Linux"},
        {"gamedev", "ゲーム製作"}}},
      {"学問・文系",
       {{"history", "日本史"},
        {"book", "文学"},
        {"philo", "哲学"},
        {"gengo", "言語学"},
        {"geo", "地理"},
        {"psycho", "心理学"}}},
      {"雑談",
       {{"zatsudan", "雑談"},
        {"qa", "質問・相談"},
        {"beginner", "初心者の質問"},
        {"dream", "夢・独り言"},
        {"natsu", "懐かしの話題"},
        {"test", "テスト"},
        {"operate", "運営"}}},
  };
  std::vector<SampleCategory> categories;
  // Counts on across categories and is not reset for a new one. The first category has seven
  // boards (0 to 6), so "news" is on the primary host, "newsplus" on the secondary, and "fish",
  // number 7, on the secondary too. Inserting a board therefore moves all the later ones to the
  // other host.
  int index = 0;
  for (const Row& row : rows) {
    SampleCategory category{row.category, {}};
    for (const auto& [key, name] : row.boards) {
      // Every other board lives on the second host.
      const bool primary = index++ % 2 == 0;
      category.boards.push_back({key, name, primary ? primaryHost : secondaryHost,
                                 primary ? primaryServer : secondaryServer});
    }
    categories.push_back(category);
  }
  return categories;
}

}  // namespace

const std::vector<SampleCategory>& sampleCategories() {
  static const std::vector<SampleCategory> categories = makeCategories();
  return categories;
}

const std::vector<SampleCategory>& sisterCategories() {
  static const std::vector<SampleCategory> categories = {
      {"PINK",
       {{"pinkqa", "PINK質問", primaryHost, sisterServer},
        {"pinknews", "PINKニュース", primaryHost, sisterServer}}},
  };
  return categories;
}

}  // namespace SampleService

namespace SampleService {

const SampleBoard* findSampleBoard(const std::string& key) {
  for (const auto* categories : {&sampleCategories(), &sisterCategories()}) {
    for (const SampleCategory& category : *categories) {
      for (const SampleBoard& board : category.boards) {
        // The key must match exactly, case included.
        if (board.key == key) return &board;
      }
    }
  }
  return nullptr;
}

}  // namespace SampleService
