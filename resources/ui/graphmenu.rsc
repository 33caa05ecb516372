# The graph menu window, its alarm windows, the graph settings dialog, the
# graph display setup and its station and group pickers.

# The graph menu: five large buttons in a row; demand and power factor
# are switches that stay pressed.
DIALOG 400 336 38 "グラフメニュー" | "Graph Menu" | "图表菜单" | "그래프 메뉴"
  BUTTON    2500 4 4 64 30 "設定" | "Settings" | "设置" | "설정"
  BUTTON    2501 70 4 64 30 "グラフ" | "Graph" | "图表" | "그래프"
  CHECKBOX  2502 136 4 64 30 "デマンド" | "Demand" | "需量" | "디맨드" pushlike
  CHECKBOX  2503 202 4 64 30 "力率" | "Power Factor" | "功率因数" | "역률" pushlike
  BUTTON    2504 268 4 64 30 "CSVグラフ" | "CSV Graph" | "CSV图表" | "CSV 그래프"
END

# One alarm: the window paints its text itself.
DIALOG 410 190 32 "警報" | "Alarm" | "报警" | "경보"
END

# The wiring menu of the graph settings list.
MENU 415
  POPUP "LineMenu"
    ITEM 32851 @10214
    ITEM 32853 @10215
    ITEM 32855 @10216
    ITEM 32857 @10235
  END
END

# Graph settings: the tab's controls lie over its empty pages; on tab
# "端末" the list takes the place of the save options as well.
DIALOG 406 460 334 "グラフ用設定" | "Graph Settings" | "图表设置" | "그래프 설정"
  TAB       2505 7 7 446 296
  GROUPBOX  2506 14 24 120 26 "区分" | "Show" | "区分" | "구분"
  RADIO     2507 22 35 50 10 "個別" | "Stations" | "单独" | "개별" group
  RADIO     2508 74 35 56 10 "グループ" | "Groups" | "组" | "그룹"
  GROUPBOX  2518 140 22 306 30 "ファイル名オプション" | "File name placeholders" | "文件名选项" | "파일 이름 옵션"
  STATIC    2527 148 31 140 8 "%T : グラフ種類" | "%T : graph kind" | "%T : 图表种类" | "%T : 그래프 종류" nowrap
  STATIC    2528 148 41 140 8 "%D : 日時(yyyymmddhhmmss)" | "%D : date and time (yyyymmddhhmmss)" | "%D : 日期时间(yyyymmddhhmmss)" | "%D : 일시(yyyymmddhhmmss)" nowrap
  STATIC    2529 300 31 140 8 "%N : 局番" | "%N : station" | "%N : 站号" | "%N : 국번" nowrap
  STATIC    2530 300 41 140 8 "%G : グループ名" | "%G : group name" | "%G : 组名" | "%G : 그룹명" nowrap
  GROUPBOX  2509 14 56 432 58 "保存オプション" | "Save options" | "保存选项" | "저장 옵션"
  STATIC    2510 22 70 54 8 "ファイル名：" | "File name:" | "文件名：" | "파일 이름:" nowrap
  EDIT      2511 78 68 200 12 limit=100
  STATIC    2512 282 70 24 8 ".xlsx" nowrap
  STATIC    2513 22 86 54 8 "保存フォルダ：" | "Folder:" | "保存文件夹：" | "저장 폴더:" nowrap
  EDIT      2514 78 84 300 12 readonly
  BUTTON    2515 382 83 50 14 "参照" | "Browse..." | "浏览" | "찾아보기"
  CHECKBOX  2517 22 100 250 10 "グループ毎のサブフォルダに出力する" | "One sub-folder per group" | "按组输出到子文件夹" | "그룹별 하위 폴더에 출력"
  LISTVIEW  2516 14 118 432 180 gridlines
  EDIT      2531 0 0 50 12 hidden
  DEFBUTTON 1    340 312 50 14 "OK"
  BUTTON    2    396 312 50 14 @2999
END

# Graph display setup. The monthly controls and the historical quantity
# share the places of daily ones; the window moves them there.
DIALOG 407 250 220 "グラフ表示セットアップ" | "Graph Display Setup" | "图表显示设置" | "그래프 표시 설정"
  GROUPBOX  2519 7 7 236 30 "グラフ種類" | "Graph kind" | "图表种类" | "그래프 종류"
  RADIO     2520 14 19 34 10 "日報" | "Daily" | "日报" | "일보" group
  RADIO     2521 49 19 40 10 "月報" | "Monthly" | "月报" | "월보"
  RADIO     2522 90 19 44 10 "デマンド" | "Demand" | "需量" | "디맨드"
  RADIO     2523 135 19 59 10 "ヒストリカル" | "Historical" | "历史" | "히스토리컬"
  RADIO     2524 195 19 44 10 "力率" | "PF" | "功率因数" | "역률"
  GROUPBOX  2525 7 41 236 48 "共通" | "Common" | "通用" | "공통"
  STATIC    2526 14 54 50 8 "集計単位：" | "Per:" | "统计单位：" | "집계 단위:" nowrap
  RADIO     2532 66 53 44 10 "個別" | "Station" | "单独" | "개별" group
  RADIO     2533 112 53 50 10 "グループ" | "Group" | "组" | "그룹"
  STATIC    2534 14 72 50 8 "局番:" | "Station:" | "站号:" | "국번:" nowrap
  COMBOBOX  1579 66 70 170 120
  GROUPBOX  2536 7 93 236 98 ""
  STATIC    2537 14 107 50 8 "日付：" | "Date:" | "日期：" | "날짜:" nowrap
  COMBOBOX  2550 66 105 80 150
  STATIC    2538 14 125 50 8 "時間単位：" | "Time unit:" | "时间单位：" | "시간 단위:" nowrap
  RADIO     2539 66 124 40 10 "30分" | "30 min" | "30分" | "30분" group
  RADIO     2540 108 124 44 10 "1時間" | "1 hour" | "1小时" | "1시간"
  STATIC    2548 14 143 50 8 "測定項目：" | "Quantity:" | "测量项目：" | "측정 항목:" nowrap
  COMBOBOX  2549 66 141 120 100
  COMBOBOX  2561 66 141 120 100 hidden
  CHECKBOX  2551 14 160 150 10 "欠損値を補完する" | "Fill missing values" | "补全缺失值" | "결측값 보완"
  STATIC    2557 14 107 50 8 "年月：" | "Month:" | "年月：" | "연월:" nowrap hidden
  COMBOBOX  2558 66 105 80 150 hidden
  STATIC    2563 14 125 50 8 "日：" | "Day:" | "日：" | "일:" nowrap hidden
  COMBOBOX  2566 66 123 40 150 hidden
  STATIC    2564 110 125 8 8 "-" hidden
  EDIT      2559 120 123 60 12 readonly hidden
  BUTTON    2552 7 199 56 14 "グラフ表示" | "Show Graph" | "显示图表" | "그래프 표시"
  BUTTON    2553 67 199 56 14 "選択保存" | "Save Marked" | "保存所选" | "선택 저장"
  BUTTON    2554 127 199 56 14 "全て保存" | "Save All" | "全部保存" | "모두 저장"
  BUTTON    2555 187 199 56 14 "閉じる" | "Close" | "关闭" | "닫기"
END

# Stations to graph: a box per station, coloured by type, ten to a row
# with the decade toggle in front; station 00 is never chosen.
DIALOG 420 360 243 @10277
  GROUPBOX  1371 7 7 346 158 @1371
  CHECKBOX  1031 14 20 42 10 "01～09" | "01-09" | "01～09" | "01-09"
  CHECKBOX  1076 62 20 27 10 "00" disabled
  CHECKBOX  1077 91 20 27 10 "01"
  CHECKBOX  1078 120 20 27 10 "02"
  CHECKBOX  1079 149 20 27 10 "03"
  CHECKBOX  1080 178 20 27 10 "04"
  CHECKBOX  1081 207 20 27 10 "05"
  CHECKBOX  1082 236 20 27 10 "06"
  CHECKBOX  1083 265 20 27 10 "07"
  CHECKBOX  1084 294 20 27 10 "08"
  CHECKBOX  1085 323 20 27 10 "09"
  CHECKBOX  1032 14 34 42 10 "10～19" | "10-19" | "10～19" | "10-19"
  CHECKBOX  1086 62 34 27 10 "10"
  CHECKBOX  1087 91 34 27 10 "11"
  CHECKBOX  1088 120 34 27 10 "12"
  CHECKBOX  1089 149 34 27 10 "13"
  CHECKBOX  1090 178 34 27 10 "14"
  CHECKBOX  1091 207 34 27 10 "15"
  CHECKBOX  1092 236 34 27 10 "16"
  CHECKBOX  1093 265 34 27 10 "17"
  CHECKBOX  1094 294 34 27 10 "18"
  CHECKBOX  1095 323 34 27 10 "19"
  CHECKBOX  1033 14 48 42 10 "20～29" | "20-29" | "20～29" | "20-29"
  CHECKBOX  1096 62 48 27 10 "20"
  CHECKBOX  1097 91 48 27 10 "21"
  CHECKBOX  1098 120 48 27 10 "22"
  CHECKBOX  1099 149 48 27 10 "23"
  CHECKBOX  1100 178 48 27 10 "24"
  CHECKBOX  1101 207 48 27 10 "25"
  CHECKBOX  1102 236 48 27 10 "26"
  CHECKBOX  1103 265 48 27 10 "27"
  CHECKBOX  1104 294 48 27 10 "28"
  CHECKBOX  1105 323 48 27 10 "29"
  CHECKBOX  1034 14 62 42 10 "30～39" | "30-39" | "30～39" | "30-39"
  CHECKBOX  1106 62 62 27 10 "30"
  CHECKBOX  1107 91 62 27 10 "31"
  CHECKBOX  1108 120 62 27 10 "32"
  CHECKBOX  1109 149 62 27 10 "33"
  CHECKBOX  1110 178 62 27 10 "34"
  CHECKBOX  1111 207 62 27 10 "35"
  CHECKBOX  1112 236 62 27 10 "36"
  CHECKBOX  1113 265 62 27 10 "37"
  CHECKBOX  1114 294 62 27 10 "38"
  CHECKBOX  1115 323 62 27 10 "39"
  CHECKBOX  1035 14 76 42 10 "40～49" | "40-49" | "40～49" | "40-49"
  CHECKBOX  1116 62 76 27 10 "40"
  CHECKBOX  1117 91 76 27 10 "41"
  CHECKBOX  1118 120 76 27 10 "42"
  CHECKBOX  1119 149 76 27 10 "43"
  CHECKBOX  1120 178 76 27 10 "44"
  CHECKBOX  1121 207 76 27 10 "45"
  CHECKBOX  1122 236 76 27 10 "46"
  CHECKBOX  1123 265 76 27 10 "47"
  CHECKBOX  1124 294 76 27 10 "48"
  CHECKBOX  1125 323 76 27 10 "49"
  CHECKBOX  1036 14 90 42 10 "50～59" | "50-59" | "50～59" | "50-59"
  CHECKBOX  1126 62 90 27 10 "50"
  CHECKBOX  1127 91 90 27 10 "51"
  CHECKBOX  1128 120 90 27 10 "52"
  CHECKBOX  1129 149 90 27 10 "53"
  CHECKBOX  1130 178 90 27 10 "54"
  CHECKBOX  1131 207 90 27 10 "55"
  CHECKBOX  1132 236 90 27 10 "56"
  CHECKBOX  1133 265 90 27 10 "57"
  CHECKBOX  1134 294 90 27 10 "58"
  CHECKBOX  1135 323 90 27 10 "59"
  CHECKBOX  1037 14 104 42 10 "60～69" | "60-69" | "60～69" | "60-69"
  CHECKBOX  1136 62 104 27 10 "60"
  CHECKBOX  1137 91 104 27 10 "61"
  CHECKBOX  1138 120 104 27 10 "62"
  CHECKBOX  1139 149 104 27 10 "63"
  CHECKBOX  1140 178 104 27 10 "64"
  CHECKBOX  1141 207 104 27 10 "65"
  CHECKBOX  1142 236 104 27 10 "66"
  CHECKBOX  1143 265 104 27 10 "67"
  CHECKBOX  1144 294 104 27 10 "68"
  CHECKBOX  1145 323 104 27 10 "69"
  CHECKBOX  1038 14 118 42 10 "70～79" | "70-79" | "70～79" | "70-79"
  CHECKBOX  1146 62 118 27 10 "70"
  CHECKBOX  1147 91 118 27 10 "71"
  CHECKBOX  1148 120 118 27 10 "72"
  CHECKBOX  1149 149 118 27 10 "73"
  CHECKBOX  1150 178 118 27 10 "74"
  CHECKBOX  1151 207 118 27 10 "75"
  CHECKBOX  1152 236 118 27 10 "76"
  CHECKBOX  1153 265 118 27 10 "77"
  CHECKBOX  1154 294 118 27 10 "78"
  CHECKBOX  1155 323 118 27 10 "79"
  CHECKBOX  1039 14 132 42 10 "80～89" | "80-89" | "80～89" | "80-89"
  CHECKBOX  1156 62 132 27 10 "80"
  CHECKBOX  1157 91 132 27 10 "81"
  CHECKBOX  1158 120 132 27 10 "82"
  CHECKBOX  1159 149 132 27 10 "83"
  CHECKBOX  1160 178 132 27 10 "84"
  CHECKBOX  1161 207 132 27 10 "85"
  CHECKBOX  1162 236 132 27 10 "86"
  CHECKBOX  1163 265 132 27 10 "87"
  CHECKBOX  1164 294 132 27 10 "88"
  CHECKBOX  1165 323 132 27 10 "89"
  CHECKBOX  1040 14 146 42 10 "90～99" | "90-99" | "90～99" | "90-99"
  CHECKBOX  1166 62 146 27 10 "90"
  CHECKBOX  1167 91 146 27 10 "91"
  CHECKBOX  1168 120 146 27 10 "92"
  CHECKBOX  1169 149 146 27 10 "93"
  CHECKBOX  1170 178 146 27 10 "94"
  CHECKBOX  1171 207 146 27 10 "95"
  CHECKBOX  1172 236 146 27 10 "96"
  CHECKBOX  1173 265 146 27 10 "97"
  CHECKBOX  1174 294 146 27 10 "98"
  CHECKBOX  1175 323 146 27 10 "99"
  GROUPBOX  1372 7 170 346 44 @1372
  STATIC    1051 14 182 14 10 "01" center vcenter sunken
  STATIC    1041 31 183 66 8 @1041 nowrap
  STATIC    1052 98 182 14 10 "01" center vcenter sunken
  STATIC    1042 115 183 66 8 @1042 nowrap
  STATIC    1053 182 182 14 10 "01" center vcenter sunken
  STATIC    1043 199 183 66 8 @1043 nowrap
  STATIC    1054 266 182 14 10 "01" center vcenter sunken
  STATIC    1044 283 183 66 8 @1044 nowrap
  STATIC    1055 14 198 14 10 "01" center vcenter sunken
  STATIC    1045 31 199 66 8 @1045 nowrap
  STATIC    1056 98 198 14 10 "01" center vcenter sunken
  STATIC    1046 115 199 66 8 @1046 nowrap
  STATIC    1057 182 198 14 10 "01" center vcenter sunken
  STATIC    1047 199 199 66 8 @1047 nowrap
  DEFBUTTON 1    249 222 50 14 "OK"
  BUTTON    2    303 222 50 14 @2999
END

# Groups to graph: per group its box, its name and ten member cells.
DIALOG 421 330 317 @10278
  STATIC    1368 145 8 168 8 @1368 center
  CHECKBOX  1060 7 21 52 10 ""
  EDIT      1176 60 20 80 12 readonly limit=64
  STATIC    1192 145 20 15 12 "" center vcenter sunken
  STATIC    1193 162 20 15 12 "" center vcenter sunken
  STATIC    1194 179 20 15 12 "" center vcenter sunken
  STATIC    1195 196 20 15 12 "" center vcenter sunken
  STATIC    1196 213 20 15 12 "" center vcenter sunken
  STATIC    1197 230 20 15 12 "" center vcenter sunken
  STATIC    1198 247 20 15 12 "" center vcenter sunken
  STATIC    1199 264 20 15 12 "" center vcenter sunken
  STATIC    1200 281 20 15 12 "" center vcenter sunken
  STATIC    1201 298 20 15 12 "" center vcenter sunken
  CHECKBOX  1061 7 34 52 10 ""
  EDIT      1177 60 33 80 12 readonly limit=64
  STATIC    1202 145 33 15 12 "" center vcenter sunken
  STATIC    1203 162 33 15 12 "" center vcenter sunken
  STATIC    1204 179 33 15 12 "" center vcenter sunken
  STATIC    1205 196 33 15 12 "" center vcenter sunken
  STATIC    1206 213 33 15 12 "" center vcenter sunken
  STATIC    1207 230 33 15 12 "" center vcenter sunken
  STATIC    1208 247 33 15 12 "" center vcenter sunken
  STATIC    1209 264 33 15 12 "" center vcenter sunken
  STATIC    1210 281 33 15 12 "" center vcenter sunken
  STATIC    1211 298 33 15 12 "" center vcenter sunken
  CHECKBOX  1062 7 47 52 10 ""
  EDIT      1178 60 46 80 12 readonly limit=64
  STATIC    1212 145 46 15 12 "" center vcenter sunken
  STATIC    1213 162 46 15 12 "" center vcenter sunken
  STATIC    1214 179 46 15 12 "" center vcenter sunken
  STATIC    1215 196 46 15 12 "" center vcenter sunken
  STATIC    1216 213 46 15 12 "" center vcenter sunken
  STATIC    1217 230 46 15 12 "" center vcenter sunken
  STATIC    1218 247 46 15 12 "" center vcenter sunken
  STATIC    1219 264 46 15 12 "" center vcenter sunken
  STATIC    1220 281 46 15 12 "" center vcenter sunken
  STATIC    1221 298 46 15 12 "" center vcenter sunken
  CHECKBOX  1063 7 60 52 10 ""
  EDIT      1179 60 59 80 12 readonly limit=64
  STATIC    1222 145 59 15 12 "" center vcenter sunken
  STATIC    1223 162 59 15 12 "" center vcenter sunken
  STATIC    1224 179 59 15 12 "" center vcenter sunken
  STATIC    1225 196 59 15 12 "" center vcenter sunken
  STATIC    1226 213 59 15 12 "" center vcenter sunken
  STATIC    1227 230 59 15 12 "" center vcenter sunken
  STATIC    1228 247 59 15 12 "" center vcenter sunken
  STATIC    1229 264 59 15 12 "" center vcenter sunken
  STATIC    1230 281 59 15 12 "" center vcenter sunken
  STATIC    1231 298 59 15 12 "" center vcenter sunken
  CHECKBOX  1064 7 73 52 10 ""
  EDIT      1180 60 72 80 12 readonly limit=64
  STATIC    1232 145 72 15 12 "" center vcenter sunken
  STATIC    1233 162 72 15 12 "" center vcenter sunken
  STATIC    1234 179 72 15 12 "" center vcenter sunken
  STATIC    1235 196 72 15 12 "" center vcenter sunken
  STATIC    1236 213 72 15 12 "" center vcenter sunken
  STATIC    1237 230 72 15 12 "" center vcenter sunken
  STATIC    1238 247 72 15 12 "" center vcenter sunken
  STATIC    1239 264 72 15 12 "" center vcenter sunken
  STATIC    1240 281 72 15 12 "" center vcenter sunken
  STATIC    1241 298 72 15 12 "" center vcenter sunken
  CHECKBOX  1065 7 86 52 10 ""
  EDIT      1181 60 85 80 12 readonly limit=64
  STATIC    1242 145 85 15 12 "" center vcenter sunken
  STATIC    1243 162 85 15 12 "" center vcenter sunken
  STATIC    1244 179 85 15 12 "" center vcenter sunken
  STATIC    1245 196 85 15 12 "" center vcenter sunken
  STATIC    1246 213 85 15 12 "" center vcenter sunken
  STATIC    1247 230 85 15 12 "" center vcenter sunken
  STATIC    1248 247 85 15 12 "" center vcenter sunken
  STATIC    1249 264 85 15 12 "" center vcenter sunken
  STATIC    1250 281 85 15 12 "" center vcenter sunken
  STATIC    1251 298 85 15 12 "" center vcenter sunken
  CHECKBOX  1066 7 99 52 10 ""
  EDIT      1182 60 98 80 12 readonly limit=64
  STATIC    1252 145 98 15 12 "" center vcenter sunken
  STATIC    1253 162 98 15 12 "" center vcenter sunken
  STATIC    1254 179 98 15 12 "" center vcenter sunken
  STATIC    1255 196 98 15 12 "" center vcenter sunken
  STATIC    1256 213 98 15 12 "" center vcenter sunken
  STATIC    1257 230 98 15 12 "" center vcenter sunken
  STATIC    1258 247 98 15 12 "" center vcenter sunken
  STATIC    1259 264 98 15 12 "" center vcenter sunken
  STATIC    1260 281 98 15 12 "" center vcenter sunken
  STATIC    1261 298 98 15 12 "" center vcenter sunken
  CHECKBOX  1067 7 112 52 10 ""
  EDIT      1183 60 111 80 12 readonly limit=64
  STATIC    1262 145 111 15 12 "" center vcenter sunken
  STATIC    1263 162 111 15 12 "" center vcenter sunken
  STATIC    1264 179 111 15 12 "" center vcenter sunken
  STATIC    1265 196 111 15 12 "" center vcenter sunken
  STATIC    1266 213 111 15 12 "" center vcenter sunken
  STATIC    1267 230 111 15 12 "" center vcenter sunken
  STATIC    1268 247 111 15 12 "" center vcenter sunken
  STATIC    1269 264 111 15 12 "" center vcenter sunken
  STATIC    1270 281 111 15 12 "" center vcenter sunken
  STATIC    1271 298 111 15 12 "" center vcenter sunken
  CHECKBOX  1068 7 125 52 10 ""
  EDIT      1184 60 124 80 12 readonly limit=64
  STATIC    1272 145 124 15 12 "" center vcenter sunken
  STATIC    1273 162 124 15 12 "" center vcenter sunken
  STATIC    1274 179 124 15 12 "" center vcenter sunken
  STATIC    1275 196 124 15 12 "" center vcenter sunken
  STATIC    1276 213 124 15 12 "" center vcenter sunken
  STATIC    1277 230 124 15 12 "" center vcenter sunken
  STATIC    1278 247 124 15 12 "" center vcenter sunken
  STATIC    1279 264 124 15 12 "" center vcenter sunken
  STATIC    1280 281 124 15 12 "" center vcenter sunken
  STATIC    1281 298 124 15 12 "" center vcenter sunken
  CHECKBOX  1069 7 138 52 10 ""
  EDIT      1185 60 137 80 12 readonly limit=64
  STATIC    1282 145 137 15 12 "" center vcenter sunken
  STATIC    1283 162 137 15 12 "" center vcenter sunken
  STATIC    1284 179 137 15 12 "" center vcenter sunken
  STATIC    1285 196 137 15 12 "" center vcenter sunken
  STATIC    1286 213 137 15 12 "" center vcenter sunken
  STATIC    1287 230 137 15 12 "" center vcenter sunken
  STATIC    1288 247 137 15 12 "" center vcenter sunken
  STATIC    1289 264 137 15 12 "" center vcenter sunken
  STATIC    1290 281 137 15 12 "" center vcenter sunken
  STATIC    1291 298 137 15 12 "" center vcenter sunken
  CHECKBOX  1070 7 151 52 10 ""
  EDIT      1186 60 150 80 12 readonly limit=64
  STATIC    1292 145 150 15 12 "" center vcenter sunken
  STATIC    1293 162 150 15 12 "" center vcenter sunken
  STATIC    1294 179 150 15 12 "" center vcenter sunken
  STATIC    1295 196 150 15 12 "" center vcenter sunken
  STATIC    1296 213 150 15 12 "" center vcenter sunken
  STATIC    1297 230 150 15 12 "" center vcenter sunken
  STATIC    1298 247 150 15 12 "" center vcenter sunken
  STATIC    1299 264 150 15 12 "" center vcenter sunken
  STATIC    1300 281 150 15 12 "" center vcenter sunken
  STATIC    1301 298 150 15 12 "" center vcenter sunken
  CHECKBOX  1071 7 164 52 10 ""
  EDIT      1187 60 163 80 12 readonly limit=64
  STATIC    1302 145 163 15 12 "" center vcenter sunken
  STATIC    1303 162 163 15 12 "" center vcenter sunken
  STATIC    1304 179 163 15 12 "" center vcenter sunken
  STATIC    1305 196 163 15 12 "" center vcenter sunken
  STATIC    1306 213 163 15 12 "" center vcenter sunken
  STATIC    1307 230 163 15 12 "" center vcenter sunken
  STATIC    1308 247 163 15 12 "" center vcenter sunken
  STATIC    1309 264 163 15 12 "" center vcenter sunken
  STATIC    1310 281 163 15 12 "" center vcenter sunken
  STATIC    1311 298 163 15 12 "" center vcenter sunken
  CHECKBOX  1072 7 177 52 10 ""
  EDIT      1188 60 176 80 12 readonly limit=64
  STATIC    1312 145 176 15 12 "" center vcenter sunken
  STATIC    1313 162 176 15 12 "" center vcenter sunken
  STATIC    1314 179 176 15 12 "" center vcenter sunken
  STATIC    1315 196 176 15 12 "" center vcenter sunken
  STATIC    1316 213 176 15 12 "" center vcenter sunken
  STATIC    1317 230 176 15 12 "" center vcenter sunken
  STATIC    1318 247 176 15 12 "" center vcenter sunken
  STATIC    1319 264 176 15 12 "" center vcenter sunken
  STATIC    1320 281 176 15 12 "" center vcenter sunken
  STATIC    1321 298 176 15 12 "" center vcenter sunken
  CHECKBOX  1073 7 190 52 10 ""
  EDIT      1189 60 189 80 12 readonly limit=64
  STATIC    1322 145 189 15 12 "" center vcenter sunken
  STATIC    1323 162 189 15 12 "" center vcenter sunken
  STATIC    1324 179 189 15 12 "" center vcenter sunken
  STATIC    1325 196 189 15 12 "" center vcenter sunken
  STATIC    1326 213 189 15 12 "" center vcenter sunken
  STATIC    1327 230 189 15 12 "" center vcenter sunken
  STATIC    1328 247 189 15 12 "" center vcenter sunken
  STATIC    1329 264 189 15 12 "" center vcenter sunken
  STATIC    1330 281 189 15 12 "" center vcenter sunken
  STATIC    1331 298 189 15 12 "" center vcenter sunken
  CHECKBOX  1074 7 203 52 10 ""
  EDIT      1190 60 202 80 12 readonly limit=64
  STATIC    1332 145 202 15 12 "" center vcenter sunken
  STATIC    1333 162 202 15 12 "" center vcenter sunken
  STATIC    1334 179 202 15 12 "" center vcenter sunken
  STATIC    1335 196 202 15 12 "" center vcenter sunken
  STATIC    1336 213 202 15 12 "" center vcenter sunken
  STATIC    1337 230 202 15 12 "" center vcenter sunken
  STATIC    1338 247 202 15 12 "" center vcenter sunken
  STATIC    1339 264 202 15 12 "" center vcenter sunken
  STATIC    1340 281 202 15 12 "" center vcenter sunken
  STATIC    1341 298 202 15 12 "" center vcenter sunken
  CHECKBOX  1075 7 216 52 10 ""
  EDIT      1191 60 215 80 12 readonly limit=64
  STATIC    1342 145 215 15 12 "" center vcenter sunken
  STATIC    1343 162 215 15 12 "" center vcenter sunken
  STATIC    1344 179 215 15 12 "" center vcenter sunken
  STATIC    1345 196 215 15 12 "" center vcenter sunken
  STATIC    1346 213 215 15 12 "" center vcenter sunken
  STATIC    1347 230 215 15 12 "" center vcenter sunken
  STATIC    1348 247 215 15 12 "" center vcenter sunken
  STATIC    1349 264 215 15 12 "" center vcenter sunken
  STATIC    1350 281 215 15 12 "" center vcenter sunken
  STATIC    1351 298 215 15 12 "" center vcenter sunken
  GROUPBOX  1372 7 232 316 58 @1372
  STATIC    1051 14 244 14 10 "01" center vcenter sunken
  STATIC    1041 31 245 84 8 @1041 nowrap
  STATIC    1052 118 244 14 10 "01" center vcenter sunken
  STATIC    1042 135 245 84 8 @1042 nowrap
  STATIC    1053 222 244 14 10 "01" center vcenter sunken
  STATIC    1043 239 245 84 8 @1043 nowrap
  STATIC    1054 14 258 14 10 "01" center vcenter sunken
  STATIC    1044 31 259 84 8 @1044 nowrap
  STATIC    1055 118 258 14 10 "01" center vcenter sunken
  STATIC    1045 135 259 84 8 @1045 nowrap
  STATIC    1056 222 258 14 10 "01" center vcenter sunken
  STATIC    1046 239 259 84 8 @1046 nowrap
  STATIC    1057 14 272 14 10 "01" center vcenter sunken
  STATIC    1047 31 273 84 8 @1047 nowrap
  DEFBUTTON 1    165 296 50 14 "OK"
  BUTTON    1374 219 296 50 14 "Button1" hidden
  BUTTON    2    273 296 50 14 @2999
END
