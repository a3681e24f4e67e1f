# Seeds too large to commit are written into the build tree when the project is configured; each
# target replays and fuzzes them beside its committed corpus. libFuzzer runs with -max_len=102400,
# so every seed stays below 100 KB.
set(FUZZ_SEEDS ${CMAKE_CURRENT_BINARY_DIR}/seeds)

# head, then unit `count` times, then tail.
function(fuzz_seed target file head unit count tail)
  string(REPEAT "${unit}" ${count} body)
  file(WRITE ${FUZZ_SEEDS}/${target}/${file} "${head}${body}${tail}")
endfunction()

# head, `open` `depth` times, middle, `close` `depth` times, tail.
function(fuzz_nested_seed target file head open middle close depth tail)
  string(REPEAT "${open}" ${depth} opening)
  string(REPEAT "${close}" ${depth} closing)
  file(WRITE ${FUZZ_SEEDS}/${target}/${file} "${head}${opening}${middle}${closing}${tail}")
endfunction()

set(DEPTH 2000)
set(OK "{\"responseCode\":100001,\"data\":")

fuzz_nested_seed(EnvelopeFuzz deep_data "m${OK}{\"payout_details\":" "[" "1" "]" ${DEPTH} "}}")
fuzz_nested_seed(EnvelopeFuzz deep_record "m${OK}{\"user_details\":" "{\"user_id\":" "1" "}" ${DEPTH} "}}")
fuzz_nested_seed(EnvelopeFuzz deep_message "l{\"responseCode\":1017,\"responseMessage\":" "[" "" "]" ${DEPTH} "}")
fuzz_nested_seed(EnvelopeFuzz deep_data_20000 "m${OK}{\"payout_details\":" "[" "1" "]" 20000 "}}")
fuzz_nested_seed(EnvelopeFuzz deep_record_8000 "m${OK}{\"user_details\":" "{\"user_id\":" "1" "}" 8000 "}}")
fuzz_nested_seed(EnvelopeFuzz deep_message_45000 "l{\"responseCode\":1017,\"responseMessage\":" "[" "" "]" 45000 "}")
fuzz_seed(EnvelopeFuzz huge_text "l${OK}{\"user_id\":\"u1\",\"access_token\":\"" "x" 100000 "\"}}")
fuzz_seed(EnvelopeFuzz huge_list "t${OK}{\"tournament_list\":[" "{\"tournament_id\":1}," 5000 "{}]}}")
fuzz_seed(EnvelopeFuzz huge_history "h${OK}{\"game_list\":[" "{\"rank\":\"1\"}," 7000 "null]}}")
fuzz_seed(EnvelopeFuzz huge_names "n${OK}{\"remaining_turn_users\":[" "\"a\",7," 16000 "\"b\"]}}")

fuzz_nested_seed(PushDispatchFuzz deep_data "{\"socketData\":{\"eventType\":16,\"data\":" "[" "1" "]" ${DEPTH} "}}")
fuzz_nested_seed(PushDispatchFuzz deep_data_40000 "{\"socketData\":{\"eventType\":16,\"data\":" "[" "1" "]" 40000 "}}")
fuzz_seed(PushDispatchFuzz huge_text "{\"socketData\":{\"eventType\":16,\"data\":{\"x\":\"" "x" 100000 "\"}}}")
fuzz_nested_seed(MatchPushFuzz deep_data "{\"socketData\":{\"eventType\":1,\"data\":{\"x\":" "[" "1" "]" ${DEPTH} "}}}")
fuzz_seed(MatchPushFuzz huge_list "{\"socketData\":{\"eventType\":1,\"data\":{\"active_player_list\":[" "{\"user_id\":\"u\"}," 6000 "{}]}}}")

fuzz_seed(SecuredPrefsFuzz huge_hex "" "f8b19b428f8c0a02" 6000 "")
fuzz_nested_seed(SettingsFileFuzz deep_member "{\"links\":{\"websiteUrl\":\"http://x\"},\"extra\":" "[" "" "]" ${DEPTH} "}")
fuzz_seed(SettingsFileFuzz huge_text "{\"googleWebClientId\":\"" "x" 100000 "\"}")
fuzz_nested_seed(PrefsFileFuzz deep_member "{\"x\":" "{\"y\":" "1" "}" ${DEPTH} "}")
fuzz_seed(PrefsFileFuzz huge_text "{\"x\":\"" "x" 100000 "\"}")
fuzz_nested_seed(LanguageFileFuzz deep_member "{\"x\":" "[" "" "]" ${DEPTH} "}")

fuzz_nested_seed(ServerFormFuzz deep_filter "tpage=1&limit=1&tournament_type_filter=" "[" "1" "]" ${DEPTH}
                 "&entry_amount_filter=[1]")
fuzz_seed(ServerFormFuzz huge_filter "tpage=1&limit=1&entry_amount_filter=[1]&tournament_type_filter=[" "1," 45000 "1]")
fuzz_seed(ServerFormFuzz huge_value "uupdate_type=1&user_name=" "%41" 30000 "")
fuzz_nested_seed(ServerSocketFuzz deep_body "{\"action\":\"sockets/token/move\",\"body\":" "[" "1" "]" ${DEPTH} "}")
fuzz_nested_seed(ServerSocketFuzz deep_body_30000 "{\"action\":\"sockets/token/move\",\"body\":" "[" "1" "]" 30000 "}")
fuzz_nested_seed(ServerSocketFuzz deep_body_8000 "{\"action\":\"sockets/token/move\",\"body\":" "[" "1" "]" 8000 "}")
fuzz_nested_seed(ServerSocketFuzz deep_headers "{\"action\":\"sockets/dice/throw\",\"headers\":{\"x\":" "{\"y\":" "1" "}" ${DEPTH} "}}")
fuzz_seed(ServerSocketFuzz many_messages "" "{\"action\":\"sockets/dice/throw\"}\n{\"action\":\"sockets/token/move\",\"body\":{\"pawn_id\":1}}\n" 300 "")
fuzz_nested_seed(StateFileFuzz deep_member "{\"extra\":" "[" "" "]" ${DEPTH} "}")
fuzz_nested_seed(GoogleIdTokenFuzz deep_claims "c{\"x\":" "[" "" "]" 1000 "}")
