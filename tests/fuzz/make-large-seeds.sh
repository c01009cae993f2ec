#!/bin/bash
# Writes the large seed inputs of the fuzz targets that read whole files or
# pages (the shapes that once took minutes or the whole stack: a value of
# hundreds of kilobytes, elements nested a hundred thousand deep, an answer
# page of repeated openings, a reply link naming one message thousands of
# times) into <folder>/<target>/. They are made here rather than committed.
set -eu
out=$1

repeat() {  # text (without a line feed) count
  yes -- "$1" | head -n "$2" | tr -d '\n'
}

mkdir -p "$out/SettingsStoreFuzz" "$out/MarksFileFuzz" "$out/PostAnswerFuzz" "$out/LinkAddressFuzz"

{ printf '<config><session><boardTabs><board name="'; repeat N 700000
  printf '" url="http://a.example.net/b/"/></boardTabs></session></config>'; } \
  >"$out/SettingsStoreFuzz/long-name"
{ printf '<config><system>'; repeat '<a>' 100000; repeat '</a>' 100000
  printf '</system></config>'; } >"$out/SettingsStoreFuzz/deep"

{ printf '<history><thread scheme="http" host="a.example.net" board="b" key="1700000000" title="'
  repeat T 700000; printf '" time="1"/></history>'; } >"$out/MarksFileFuzz/long-title"
{ printf '<favourites>'; repeat '<thread>' 60000; printf '</favourites>'; } \
  >"$out/MarksFileFuzz/deep"

repeat '<!--' 65536 >"$out/PostAnswerFuzz/open-comments"
{ printf '<html><body>'; repeat '<input type=hidden name=a value=b' 8192; } \
  >"$out/PostAnswerFuzz/unclosed-inputs"
{ printf '<html><!-- 2ch_X:cookie --><body><form>'
  repeat '<input type="hidden" name="f" value="v">' 17000; printf '</form></body></html>'; } \
  >"$out/PostAnswerFuzz/many-hidden-fields"

{ printf '#2'; repeat ',2' 65536; } >"$out/LinkAddressFuzz/one-message-many-times"
{ printf '#'; repeat '1-1000000,' 13000; } >"$out/LinkAddressFuzz/many-ranges"
