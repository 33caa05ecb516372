# The communication, station and group settings dialogs, the comment
# dialog and the station-type menu.

# Type menu of a station button: the entries by position, then the comment.
MENU 356
  POPUP "タイプ" | "Type" | "类型" | "유형"
    ITEM 32825 @32825
    ITEM 32826 @32826
    ITEM 32827 @32827
    ITEM 32828 @32828
    ITEM 32829 @32829
    ITEM 32830 @32830
    ITEM 32831 @32831
    SEPARATOR
    ITEM 32832 @32832
  END
END

# Station numbers: a check button per station, ten to a row with the
# decade box in front; station 00 is never chosen.
DIALOG 314 360 243 @3002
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

# Station groups: per group its label, name, ten member cells and the
# button that picks the members.
DIALOG 315 364 309 @3003
  STATIC    1368 140 12 168 8 @1368 center
  STATIC    1060 7 25 46 8 "" nowrap
  EDIT      1176 55 23 80 12 limit=49
  STATIC    1192 140 23 15 12 "" center vcenter sunken
  STATIC    1193 157 23 15 12 "" center vcenter sunken
  STATIC    1194 174 23 15 12 "" center vcenter sunken
  STATIC    1195 191 23 15 12 "" center vcenter sunken
  STATIC    1196 208 23 15 12 "" center vcenter sunken
  STATIC    1197 225 23 15 12 "" center vcenter sunken
  STATIC    1198 242 23 15 12 "" center vcenter sunken
  STATIC    1199 259 23 15 12 "" center vcenter sunken
  STATIC    1200 276 23 15 12 "" center vcenter sunken
  STATIC    1201 293 23 15 12 "" center vcenter sunken
  BUTTON    1352 313 23 44 12 @1352
  STATIC    1061 7 38 46 8 "" nowrap
  EDIT      1177 55 36 80 12 limit=49
  STATIC    1202 140 36 15 12 "" center vcenter sunken
  STATIC    1203 157 36 15 12 "" center vcenter sunken
  STATIC    1204 174 36 15 12 "" center vcenter sunken
  STATIC    1205 191 36 15 12 "" center vcenter sunken
  STATIC    1206 208 36 15 12 "" center vcenter sunken
  STATIC    1207 225 36 15 12 "" center vcenter sunken
  STATIC    1208 242 36 15 12 "" center vcenter sunken
  STATIC    1209 259 36 15 12 "" center vcenter sunken
  STATIC    1210 276 36 15 12 "" center vcenter sunken
  STATIC    1211 293 36 15 12 "" center vcenter sunken
  BUTTON    1353 313 36 44 12 @1352
  STATIC    1062 7 51 46 8 "" nowrap
  EDIT      1178 55 49 80 12 limit=49
  STATIC    1212 140 49 15 12 "" center vcenter sunken
  STATIC    1213 157 49 15 12 "" center vcenter sunken
  STATIC    1214 174 49 15 12 "" center vcenter sunken
  STATIC    1215 191 49 15 12 "" center vcenter sunken
  STATIC    1216 208 49 15 12 "" center vcenter sunken
  STATIC    1217 225 49 15 12 "" center vcenter sunken
  STATIC    1218 242 49 15 12 "" center vcenter sunken
  STATIC    1219 259 49 15 12 "" center vcenter sunken
  STATIC    1220 276 49 15 12 "" center vcenter sunken
  STATIC    1221 293 49 15 12 "" center vcenter sunken
  BUTTON    1354 313 49 44 12 @1352
  STATIC    1063 7 64 46 8 "" nowrap
  EDIT      1179 55 62 80 12 limit=49
  STATIC    1222 140 62 15 12 "" center vcenter sunken
  STATIC    1223 157 62 15 12 "" center vcenter sunken
  STATIC    1224 174 62 15 12 "" center vcenter sunken
  STATIC    1225 191 62 15 12 "" center vcenter sunken
  STATIC    1226 208 62 15 12 "" center vcenter sunken
  STATIC    1227 225 62 15 12 "" center vcenter sunken
  STATIC    1228 242 62 15 12 "" center vcenter sunken
  STATIC    1229 259 62 15 12 "" center vcenter sunken
  STATIC    1230 276 62 15 12 "" center vcenter sunken
  STATIC    1231 293 62 15 12 "" center vcenter sunken
  BUTTON    1355 313 62 44 12 @1352
  STATIC    1064 7 77 46 8 "" nowrap
  EDIT      1180 55 75 80 12 limit=49
  STATIC    1232 140 75 15 12 "" center vcenter sunken
  STATIC    1233 157 75 15 12 "" center vcenter sunken
  STATIC    1234 174 75 15 12 "" center vcenter sunken
  STATIC    1235 191 75 15 12 "" center vcenter sunken
  STATIC    1236 208 75 15 12 "" center vcenter sunken
  STATIC    1237 225 75 15 12 "" center vcenter sunken
  STATIC    1238 242 75 15 12 "" center vcenter sunken
  STATIC    1239 259 75 15 12 "" center vcenter sunken
  STATIC    1240 276 75 15 12 "" center vcenter sunken
  STATIC    1241 293 75 15 12 "" center vcenter sunken
  BUTTON    1356 313 75 44 12 @1352
  STATIC    1065 7 90 46 8 "" nowrap
  EDIT      1181 55 88 80 12 limit=49
  STATIC    1242 140 88 15 12 "" center vcenter sunken
  STATIC    1243 157 88 15 12 "" center vcenter sunken
  STATIC    1244 174 88 15 12 "" center vcenter sunken
  STATIC    1245 191 88 15 12 "" center vcenter sunken
  STATIC    1246 208 88 15 12 "" center vcenter sunken
  STATIC    1247 225 88 15 12 "" center vcenter sunken
  STATIC    1248 242 88 15 12 "" center vcenter sunken
  STATIC    1249 259 88 15 12 "" center vcenter sunken
  STATIC    1250 276 88 15 12 "" center vcenter sunken
  STATIC    1251 293 88 15 12 "" center vcenter sunken
  BUTTON    1357 313 88 44 12 @1352
  STATIC    1066 7 103 46 8 "" nowrap
  EDIT      1182 55 101 80 12 limit=49
  STATIC    1252 140 101 15 12 "" center vcenter sunken
  STATIC    1253 157 101 15 12 "" center vcenter sunken
  STATIC    1254 174 101 15 12 "" center vcenter sunken
  STATIC    1255 191 101 15 12 "" center vcenter sunken
  STATIC    1256 208 101 15 12 "" center vcenter sunken
  STATIC    1257 225 101 15 12 "" center vcenter sunken
  STATIC    1258 242 101 15 12 "" center vcenter sunken
  STATIC    1259 259 101 15 12 "" center vcenter sunken
  STATIC    1260 276 101 15 12 "" center vcenter sunken
  STATIC    1261 293 101 15 12 "" center vcenter sunken
  BUTTON    1358 313 101 44 12 @1352
  STATIC    1067 7 116 46 8 "" nowrap
  EDIT      1183 55 114 80 12 limit=49
  STATIC    1262 140 114 15 12 "" center vcenter sunken
  STATIC    1263 157 114 15 12 "" center vcenter sunken
  STATIC    1264 174 114 15 12 "" center vcenter sunken
  STATIC    1265 191 114 15 12 "" center vcenter sunken
  STATIC    1266 208 114 15 12 "" center vcenter sunken
  STATIC    1267 225 114 15 12 "" center vcenter sunken
  STATIC    1268 242 114 15 12 "" center vcenter sunken
  STATIC    1269 259 114 15 12 "" center vcenter sunken
  STATIC    1270 276 114 15 12 "" center vcenter sunken
  STATIC    1271 293 114 15 12 "" center vcenter sunken
  BUTTON    1359 313 114 44 12 @1352
  STATIC    1068 7 129 46 8 "" nowrap
  EDIT      1184 55 127 80 12 limit=49
  STATIC    1272 140 127 15 12 "" center vcenter sunken
  STATIC    1273 157 127 15 12 "" center vcenter sunken
  STATIC    1274 174 127 15 12 "" center vcenter sunken
  STATIC    1275 191 127 15 12 "" center vcenter sunken
  STATIC    1276 208 127 15 12 "" center vcenter sunken
  STATIC    1277 225 127 15 12 "" center vcenter sunken
  STATIC    1278 242 127 15 12 "" center vcenter sunken
  STATIC    1279 259 127 15 12 "" center vcenter sunken
  STATIC    1280 276 127 15 12 "" center vcenter sunken
  STATIC    1281 293 127 15 12 "" center vcenter sunken
  BUTTON    1360 313 127 44 12 @1352
  STATIC    1069 7 142 46 8 "" nowrap
  EDIT      1185 55 140 80 12 limit=49
  STATIC    1282 140 140 15 12 "" center vcenter sunken
  STATIC    1283 157 140 15 12 "" center vcenter sunken
  STATIC    1284 174 140 15 12 "" center vcenter sunken
  STATIC    1285 191 140 15 12 "" center vcenter sunken
  STATIC    1286 208 140 15 12 "" center vcenter sunken
  STATIC    1287 225 140 15 12 "" center vcenter sunken
  STATIC    1288 242 140 15 12 "" center vcenter sunken
  STATIC    1289 259 140 15 12 "" center vcenter sunken
  STATIC    1290 276 140 15 12 "" center vcenter sunken
  STATIC    1291 293 140 15 12 "" center vcenter sunken
  BUTTON    1361 313 140 44 12 @1352
  STATIC    1070 7 155 46 8 "" nowrap
  EDIT      1186 55 153 80 12 limit=49
  STATIC    1292 140 153 15 12 "" center vcenter sunken
  STATIC    1293 157 153 15 12 "" center vcenter sunken
  STATIC    1294 174 153 15 12 "" center vcenter sunken
  STATIC    1295 191 153 15 12 "" center vcenter sunken
  STATIC    1296 208 153 15 12 "" center vcenter sunken
  STATIC    1297 225 153 15 12 "" center vcenter sunken
  STATIC    1298 242 153 15 12 "" center vcenter sunken
  STATIC    1299 259 153 15 12 "" center vcenter sunken
  STATIC    1300 276 153 15 12 "" center vcenter sunken
  STATIC    1301 293 153 15 12 "" center vcenter sunken
  BUTTON    1362 313 153 44 12 @1352
  STATIC    1071 7 168 46 8 "" nowrap
  EDIT      1187 55 166 80 12 limit=49
  STATIC    1302 140 166 15 12 "" center vcenter sunken
  STATIC    1303 157 166 15 12 "" center vcenter sunken
  STATIC    1304 174 166 15 12 "" center vcenter sunken
  STATIC    1305 191 166 15 12 "" center vcenter sunken
  STATIC    1306 208 166 15 12 "" center vcenter sunken
  STATIC    1307 225 166 15 12 "" center vcenter sunken
  STATIC    1308 242 166 15 12 "" center vcenter sunken
  STATIC    1309 259 166 15 12 "" center vcenter sunken
  STATIC    1310 276 166 15 12 "" center vcenter sunken
  STATIC    1311 293 166 15 12 "" center vcenter sunken
  BUTTON    1363 313 166 44 12 @1352
  STATIC    1072 7 181 46 8 "" nowrap
  EDIT      1188 55 179 80 12 limit=49
  STATIC    1312 140 179 15 12 "" center vcenter sunken
  STATIC    1313 157 179 15 12 "" center vcenter sunken
  STATIC    1314 174 179 15 12 "" center vcenter sunken
  STATIC    1315 191 179 15 12 "" center vcenter sunken
  STATIC    1316 208 179 15 12 "" center vcenter sunken
  STATIC    1317 225 179 15 12 "" center vcenter sunken
  STATIC    1318 242 179 15 12 "" center vcenter sunken
  STATIC    1319 259 179 15 12 "" center vcenter sunken
  STATIC    1320 276 179 15 12 "" center vcenter sunken
  STATIC    1321 293 179 15 12 "" center vcenter sunken
  BUTTON    1364 313 179 44 12 @1352
  STATIC    1073 7 194 46 8 "" nowrap
  EDIT      1189 55 192 80 12 limit=49
  STATIC    1322 140 192 15 12 "" center vcenter sunken
  STATIC    1323 157 192 15 12 "" center vcenter sunken
  STATIC    1324 174 192 15 12 "" center vcenter sunken
  STATIC    1325 191 192 15 12 "" center vcenter sunken
  STATIC    1326 208 192 15 12 "" center vcenter sunken
  STATIC    1327 225 192 15 12 "" center vcenter sunken
  STATIC    1328 242 192 15 12 "" center vcenter sunken
  STATIC    1329 259 192 15 12 "" center vcenter sunken
  STATIC    1330 276 192 15 12 "" center vcenter sunken
  STATIC    1331 293 192 15 12 "" center vcenter sunken
  BUTTON    1365 313 192 44 12 @1352
  STATIC    1074 7 207 46 8 "" nowrap
  EDIT      1190 55 205 80 12 limit=49
  STATIC    1332 140 205 15 12 "" center vcenter sunken
  STATIC    1333 157 205 15 12 "" center vcenter sunken
  STATIC    1334 174 205 15 12 "" center vcenter sunken
  STATIC    1335 191 205 15 12 "" center vcenter sunken
  STATIC    1336 208 205 15 12 "" center vcenter sunken
  STATIC    1337 225 205 15 12 "" center vcenter sunken
  STATIC    1338 242 205 15 12 "" center vcenter sunken
  STATIC    1339 259 205 15 12 "" center vcenter sunken
  STATIC    1340 276 205 15 12 "" center vcenter sunken
  STATIC    1341 293 205 15 12 "" center vcenter sunken
  BUTTON    1366 313 205 44 12 @1352
  STATIC    1075 7 220 46 8 "" nowrap
  EDIT      1191 55 218 80 12 limit=49
  STATIC    1342 140 218 15 12 "" center vcenter sunken
  STATIC    1343 157 218 15 12 "" center vcenter sunken
  STATIC    1344 174 218 15 12 "" center vcenter sunken
  STATIC    1345 191 218 15 12 "" center vcenter sunken
  STATIC    1346 208 218 15 12 "" center vcenter sunken
  STATIC    1347 225 218 15 12 "" center vcenter sunken
  STATIC    1348 242 218 15 12 "" center vcenter sunken
  STATIC    1349 259 218 15 12 "" center vcenter sunken
  STATIC    1350 276 218 15 12 "" center vcenter sunken
  STATIC    1351 293 218 15 12 "" center vcenter sunken
  BUTTON    1367 313 218 44 12 @1352
  GROUPBOX  1372 7 238 346 44 @1372
  STATIC    1051 14 250 14 10 "01" center vcenter sunken
  STATIC    1041 31 251 66 8 @1041 nowrap
  STATIC    1052 98 250 14 10 "01" center vcenter sunken
  STATIC    1042 115 251 66 8 @1042 nowrap
  STATIC    1053 182 250 14 10 "01" center vcenter sunken
  STATIC    1043 199 251 66 8 @1043 nowrap
  STATIC    1054 266 250 14 10 "01" center vcenter sunken
  STATIC    1044 283 251 66 8 @1044 nowrap
  STATIC    1055 14 266 14 10 "01" center vcenter sunken
  STATIC    1045 31 267 66 8 @1045 nowrap
  STATIC    1056 98 266 14 10 "01" center vcenter sunken
  STATIC    1046 115 267 66 8 @1046 nowrap
  STATIC    1057 182 266 14 10 "01" center vcenter sunken
  STATIC    1047 199 267 66 8 @1047 nowrap
  DEFBUTTON 1    199 288 50 14 "OK"
  BUTTON    1374 253 288 50 14 @1374
  BUTTON    2    307 288 50 14 @2999
END

# Comment of one station.
DIALOG 357 210 66
  STATIC    1380 7 7 196 8 "コメントを入力してください。" | "Enter a comment." | "请输入注释。" | "코멘트를 입력하십시오."
  EDIT      1381 7 19 196 12 limit=49
  DEFBUTTON 1    99 42 50 14 "OK"
  BUTTON    2    153 42 50 14 @2999
END

# Communication settings: the page of the chosen network type fills the
# area between the type and the time-out (7, 24, 216 x 132).
DIALOG 316 230 227 @3001
  STATIC    1437 7 9 70 8 @3016
  COMBOBOX  1368 80 7 70 60 item="RS232C" item="Ethernet" item="USB"
  STATIC    1457 7 164 70 8 @3029
  EDIT      1390 80 162 34 12 number right limit=2
  UPDOWN    1466 0 0 10 0 buddy=1390 alignright min=1 max=99
  STATIC    1458 118 164 20 8 @3030
  STATIC    1456 7 182 70 8 @3031
  COMBOBOX  1371 80 180 50 60
  STATIC    2190 140 160 84 36 @3034 hidden
  DEFBUTTON 1    66 206 50 14 "OK"
  BUTTON    1370 120 206 50 14 @3033
  BUTTON    2    174 206 50 14 @2999
END

# RS-232C page.
DIALOG 344 216 132
  GROUPBOX  1398 0 0 216 132 "RS232C"
  STATIC    1417 10 16 62 8 "使用ポートNo.:" | "Port:" | "使用端口号:" | "사용 포트 번호:"
  COMBOBOX  1369 75 14 132 100
  STATIC    1418 10 34 62 8 "ボーレート:" | "Baud rate:" | "波特率:" | "보율:"
  COMBOBOX  1370 75 32 60 80 item="2400" item="4800" item="9600" item="19200" item="38400"
  GROUPBOX  1391 10 52 96 30 "データ長" | "Data bits" | "数据位" | "데이터 길이"
  RADIO     1459 18 66 36 10 "7bit"
  RADIO     1460 60 66 36 10 "8bit"
  GROUPBOX  1393 112 52 96 30 "ストップビット" | "Stop bits" | "停止位" | "정지 비트"
  RADIO     1464 120 66 36 10 "1bit"
  RADIO     1465 162 66 36 10 "2bit" disabled
  GROUPBOX  1392 10 88 198 30 "パリティ" | "Parity" | "奇偶校验" | "패리티"
  RADIO     1461 18 102 50 10 "なし" | "None" | "无" | "없음"
  RADIO     1462 80 102 50 10 "奇数" | "Odd" | "奇校验" | "홀수"
  RADIO     1463 142 102 50 10 "偶数" | "Even" | "偶校验" | "짝수"
END

# Ethernet page: the PC's own address and port, and the remote address of
# the single link or, by tab, of each group.
DIALOG 346 216 132
  GROUPBOX  1397 0 0 216 132 "Ethernet"
  GROUPBOX  1395 7 10 202 40 @3025
  STATIC    1436 14 23 56 8 @3026
  IPADDRESS 1416 72 21 90 12 disabled
  EDIT      2103 72 21 90 12 readonly center disabled
  STATIC    1455 14 36 56 8 @3027
  EDIT      1389 72 34 40 12 right
  GROUPBOX  1396 7 54 202 72 @3028
  TAB       1467 14 65 188 55 hidden
END

# Remote address and port of one link, shown on the Ethernet page.
DIALOG 318 180 34
  STATIC    1420 4 6 56 8 @3026
  IPADDRESS 1400 62 4 90 12
  STATIC    1439 4 22 56 8 @3027
  EDIT      1373 62 20 40 12 right
END

# USB page.
DIALOG 363 216 132
  GROUPBOX  2135 0 0 216 132 "USB"
  STATIC    1417 10 16 62 8 "使用ポートNo.:" | "Port:" | "使用端口号:" | "사용 포트 번호:"
  COMBOBOX  1369 75 14 132 100
END
