/*
 * Makes a board's threads from a random source seeded with the board's index. makeSampleThreads
 * picks a start time, title and message count for each thread, and ThreadWriter turns them into
 * dat lines whose fields are name, mail, date with ID, body and title. Both draw from the same
 * SampleRandom, so adding, removing or moving a draw changes everything generated after it for
 * that board. The texts are UTF-8 with HTML escapes already in place, and the threads are returned
 * with the latest activity first.
 */
#include "tools/sample_service/SampleThreadMaker.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "tools/sample_service/SampleRandom.h"

namespace SampleService {

namespace {

// 2024-05-01 00:00:00 UTC; threads start in the sixty days before.
constexpr std::int64_t latestStart = 1714521600;
constexpr std::int64_t japanOffset = 9 * 3600;

// Picks are uniform, so the repeated entry sets the weight: the plain name comes up three times in
// five.
const std::vector<std::string> names = {"名無しさん", "名無しさん", "名無しさん",
                                        "名無しさん＠お腹いっぱい。", "名無しさん@サンプル"};
// A name with a trip, as the service writes it in the name field.
const char* const tripName = "サンプル太郎 </b>◆Kestrune1E <b>";

const std::vector<std::string> openers = {"スレを立てました。", "前スレが埋まったので立てました。",
                                          "テンプレは&gt;&gt;2あたりに。",
                                          "ここは試験用のサンプルスレです。"};

const std::vector<std::string> phrases = {
    "なるほど、参考になります。",
    "それな",
    "ワロタ",
    "今日は朝から雨だった",
    "ｷﾀ━━━━━━(ﾟ∀ﾟ)━━━━━━ !!!!!",
    "①②③の順に試したら動いた",
    "明日から本気出す～",
    "髙橋さんの話は面白かった",
    "1 &lt; 2 &amp;&amp; 3 &gt; 2 は当然成り立つ",
    "「引用符」と&quot;二重引用符&quot;のテスト",
    "半角ｶﾀｶﾅと全角カタカナの混在テスト",
    "ＡＢＣ　全角英数字と空白",
    "誰かいる？",
    "ノシ",
    "詳しい人いたら教えてほしい",
    "昔はもっと人が多かった気がする",
    "ソースは？",
    "乙です",
    "age",
    "そろそろ寝る",
    "マジかよ……",
    "検証してみた結果を貼っておく",
    "ちょっと違うと思う",
    "同意",
    "話は変わるけど昨日の件どうなった？",
    "(´・ω・｀)",
    "（　´∀｀）ｵﾏｴﾓﾅｰ",
    "－－－ここまで読んだ－－－",
    "価格は￥１，２８０だった",
    "5年前(2019年)にも同じ話があった",
};

// One address of each kind the program tells apart, all made up: a thread on
// the service, the three video kinds, images, other pages, and the forms
// written without the leading h.
const std::vector<std::string> addresses = {
    "http://sample.2ch.net/test/read.cgi/news/1700000000/",
    "http://youtu.be/kestrune001",
    "http://www.youtube.com/watch?v=kestrune002",
    "http://www.nicovideo.jp/watch/sm90000003",
    "http://example.com/img/sample01.jpg",
    "http://example.com/img/sample02.png",
    "http://example.org/pic/sample03.gif",
    "http://example.com/",
    "https://www.example.org/kestrune/page.html",
    "ttp://example.net/without-h.html",
    "ttps://example.net/secure-without-h.html",
};

const std::vector<std::string> titleForms = {
    "%sについて語るスレ Part%d", "【総合】%sスレ%d",       "%sの質問はこちら その%d",
    "初心者が%sを始めるスレ%d",  "%sの思い出を書くスレ%d", "【悲報】%s、見つからない%d",
    "%sの雑談スレ %d",           "今日の%s %d日目"};

// Each form must hold both placeholders, since replacing at a position that was not found throws
// std::out_of_range. The topic goes in first, so a topic containing "%d" ahead of the form's own
// would receive the number instead.
std::string format(const std::string& form, const std::string& topic, int number) {
  std::string text = form;
  text.replace(text.find("%s"), 2, topic);
  text.replace(text.find("%d"), 2, std::to_string(number));
  return text;
}

// Takes 0 to 99 only: 7 gives "07", while 100 would give a character that is no digit.
std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// "2024/05/01(水) 12:34:56.78", in Japan time as the service writes it.
std::string postDate(std::int64_t time, int hundredths) {
  static const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
  // Shifting the time and then reading it as UTC gives Japan's date and weekday whatever the
  // machine's time zone: 1714521600 becomes 2024/05/01(水) 09:00:00.
  const std::time_t local = static_cast<std::time_t>(time + japanOffset);
  std::tm parts{};
  gmtime_r(&local, &parts);
  return std::to_string(parts.tm_year + 1900) + "/" + twoDigits(parts.tm_mon + 1) + "/" +
         twoDigits(parts.tm_mday) + "(" + weekdays[parts.tm_wday] + ") " +
         twoDigits(parts.tm_hour) + ":" + twoDigits(parts.tm_min) + ":" + twoDigits(parts.tm_sec) +
         "." + twoDigits(hundredths);
}

std::string posterId(SampleRandom& random) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string id;
  for (int i = 0; i < 8; ++i) id += alphabet[random.next() % 64];
  return id;
}

std::string replyAnchor(const SampleBoard& board, const std::string& key, int number) {
  const std::string n = std::to_string(number);
  return "<a href=\"../test/read.cgi/" + board.key + "/" + key + "/" + n +
         "\" target=\"_blank\">&gt;&gt;" + n + "</a>";
}

std::string joinBody(const std::vector<std::string>& segments) {
  std::string body;
  for (const std::string& segment : segments) {
    // After the first segment the body holds at least a space, so the empty test is true only
    // once. Every segment thus has a space on both sides, including the first and last.
    body += (body.empty() ? " " : " <br> ") + segment;
  }
  return body + " ";
}

// Keeps references to the board and the random source, so both must outlive the writer.
class ThreadWriter {
 public:
  ThreadWriter(const SampleBoard& sampleBoard, SampleRandom& randomSource)
      : board(sampleBoard), random(randomSource) {}

  SampleThread write(const std::string& title, std::int64_t start, int count, bool linkList) {
    SampleThread thread;
    // The key is set before any line is written, because body() builds reply links and the
    // previous thread's address from it.
    thread.key = std::to_string(start);
    thread.title = title;
    std::vector<std::string> posters;
    const int posterCount = std::min(count, random.between(3, 20));
    for (int i = 0; i < posterCount; ++i) posters.push_back(posterId(random));
    std::int64_t time = start;
    for (int number = 1; number <= count; ++number) {
      // The first message is posted at the start time itself, so the key matches its date. Later
      // ones follow at 20 to 900 seconds; 1000 messages span at most 999 * 900 = 899100 seconds,
      // so a thread may end after latestStart.
      if (number > 1) time += random.between(20, 900);
      thread.lines.push_back(line(thread, number, time, posters, linkList));
    }
    thread.lastPostTime = time;
    return thread;
  }

 private:
  std::string line(const SampleThread& thread, int number, std::int64_t time,
                   const std::vector<std::string>& posters, bool linkList) {
    // The first two messages are never replaced by a deleted one: the first carries the thread's
    // title in its last field, and the second may carry the link list.
    if (number > 2 && random.chance(2)) return "あぼーん<>あぼーん<>あぼーん<>あぼーん<>";
    const std::string name = random.chance(5) ? tripName : random.pick(names);
    const int mailKind = random.between(1, 100);
    // Out of 100, 1 to 60 give "sage", 61 to 65 "age", and the remaining 35 an empty mail field.
    const std::string mail = mailKind <= 60 ? "sage" : mailKind <= 65 ? "age" : "";
    const std::string date = postDate(time, random.between(0, 99)) + " ID:" + random.pick(posters);
    return name + "<>" + mail + "<>" + date + "<>" + body(thread, number, linkList) + "<>" +
           (number == 1 ? thread.title : "");
  }

  std::string body(const SampleThread& thread, int number, bool linkList) {
    std::vector<std::string> segments;
    if (number == 1) {
      segments.push_back(random.pick(openers));
      segments.push_back(board.name + "の話題はこちらでどうぞ。");
      segments.push_back("前スレ");
      // The previous thread's key is this one's less a day, such as 1713913600 for 1714000000.
      // Nothing checks that such a thread exists.
      segments.push_back("http://sample.2ch.net/test/read.cgi/" + board.key + "/" +
                         std::to_string(std::stoll(thread.key) - 86400) + "/");
      segments.push_back("次スレは&gt;&gt;950が立ててください。");
      return joinBody(segments);
    }
    if (number == 2 && linkList) {
      // Every kind of address in one message, each followed by " <br>".
      segments.push_back("リンク集");
      for (const std::string& address : addresses) segments.push_back(address);
      segments.push_back("以上");
      return joinBody(segments);
    }
    if (random.chance(30)) {
      // Replies point only to earlier messages. Message 1 has already returned, so the range from
      // 1 to number - 1 is never empty, which between() needs to avoid a division by zero.
      segments.push_back(replyAnchor(board, thread.key, random.between(1, number - 1)));
    }
    const int sentences = random.between(1, 4);
    for (int i = 0; i < sentences; ++i) segments.push_back(random.pick(phrases));
    if (random.chance(12)) {
      // The address goes in before the last sentence, so it is never the end of the message. At
      // least one sentence has been added, which keeps end() - 1 valid.
      segments.insert(segments.end() - 1, random.pick(addresses));
    }
    return joinBody(segments);
  }

  const SampleBoard& board;
  SampleRandom& random;
};

// About 70 percent of threads are short, 25 percent medium and 5 percent long. The minimum of 2
// guarantees that the link list's message is written.
int messageCount(SampleRandom& random) {
  const int kind = random.between(1, 100);
  if (kind <= 70) return random.between(2, 40);
  if (kind <= 95) return random.between(41, 200);
  return random.between(201, 400);
}

}  // namespace

std::vector<SampleThread> makeSampleThreads(const SampleBoard& board, int boardIndex) {
  // Each board has its own seed, so its threads do not depend on how many numbers other boards
  // drew.
  SampleRandom random(0x4B657374ull * 1000 + static_cast<std::uint64_t>(boardIndex));
  ThreadWriter writer(board, random);
  const int threadCount = random.between(24, 40);
  std::set<std::int64_t> starts;
  std::vector<SampleThread> threads;
  for (int i = 0; i < threadCount; ++i) {
    std::int64_t start;
    // Start times must differ within a board because they become the thread keys, and with them
    // the dat paths; a repeated one is drawn again.
    do {
      start = latestStart - random.between(0, 60 * 86400);
    } while (!starts.insert(start).second);
    std::string title;
    int count = messageCount(random);
    if (i == 0 && boardIndex == 0) {
      title = "【サンプル】1000まで書き込むスレ";
      count = 1000;
    } else if (i == 1) {
      // Digits in parentheses that are not the message count.
      title = "【定期】" + board.name + "の(2024)年まとめ";
    } else {
      title = format(random.pick(titleForms), board.name, random.between(1, 30));
    }
    // The first thread made for each board carries the link list, though sorting may move it down
    // the list.
    threads.push_back(writer.write(title, start, count, i == 0));
  }
  // The caller takes the front thread's time as the date of the whole list. Threads with equal
  // times keep the order in which they were made.
  std::stable_sort(
      threads.begin(), threads.end(),
      [](const SampleThread& a, const SampleThread& b) { return a.lastPostTime > b.lastPostTime; });
  return threads;
}

}  // namespace SampleService
