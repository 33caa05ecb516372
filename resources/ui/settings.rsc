# The terminal settings form (335): the groups of every setting item of every
# model at once. The view lays the form out for the model of the station shown;
# the QZ5P channel groups, the demand alarm groups and the all-stations rate and
# preset groups are placed over other groups at run time. The hidden controls at
# the end hold the values of the items that the form shows with radio buttons.

DIALOG 335 704 432 @3004
  GROUPBOX  1572 4 2 572 40 @1572
  RADIO     1573 10 12 130 10 @1573
  RADIO     1574 142 12 118 10 @1574
  RADIO     1575 262 12 80 10 @1575
  STATIC    1578 10 27 28 8 @1578
  COMBOBOX  1579 40 25 40 100
  STATIC    1580 84 25 96 11 "" vcenter nowrap
  STATIC    2136 186 27 36 8 "増設番号:" | "Unit:" | "扩展编号:" | "증설 번호:"
  COMBOBOX  2137 224 25 30 100 item="M" item="1" item="2" item="3" item="4" item="5" item="6" item="7"
  RADIO     1576 350 12 64 10 @1576
  RADIO     1577 350 26 64 10 @1577
  BUTTON    1581 420 10 72 14 @3702
  BUTTON    2    500 10 60 14 @3202
  TAB       2105 4 44 572 14 hidden
  STATIC    2107 4 58 572 2 "" hidden
  GROUPBOX  1582 4 60 140 50 @1582
  RADIO     1667 10 71 30 10 "1A"
  RADIO     1668 40 71 30 10 "5A"
  RADIO     1669 70 71 30 10 "50A"
  RADIO     1670 100 71 38 10 "100A"
  RADIO     1671 10 83 30 10 "250A"
  RADIO     1672 40 83 30 10 "400A"
  RADIO     1673 70 83 34 10 "600A"
  BUTTON    1610 108 94 32 12 @3038
  GROUPBOX  1583 4 114 140 34 @1583
  STATIC    1721 10 127 28 8 @1721
  EDIT      1639 40 125 50 11
  BUTTON    1611 108 124 32 12 @3038
  STATIC    1732 40 138 100 8 "A (1～4000)" | "A (1~4000)" | "A (1～4000)" | "A (1~4000)" nowrap
  GROUPBOX  1584 4 152 140 26 @1584
  RADIO     1674 10 164 40 10 "400V"
  RADIO     1675 52 164 40 10 "200V"
  BUTTON    1612 108 162 32 12 @3038
  GROUPBOX  1585 4 182 140 34 @1585
  STATIC    1722 10 195 28 8 @1721
  EDIT      1641 40 193 50 11
  BUTTON    1613 108 192 32 12 @3038
  STATIC    1733 40 206 100 8 "(1.00～99.99)" | "(1.00~99.99)" | "(1.00～99.99)" | "(1.00~99.99)" nowrap
  GROUPBOX  1586 4 220 140 34 @1586
  STATIC    1723 10 233 28 8 @1721
  EDIT      1642 40 231 50 11
  BUTTON    1614 108 230 32 12 @3038
  STATIC    1734 40 244 100 8 "% (1.0～100.0)" | "% (1.0~100.0)" | "% (1.0～100.0)" | "% (1.0~100.0)" nowrap
  GROUPBOX  1587 4 258 140 34 @1587
  STATIC    1724 10 271 28 8 @1721
  EDIT      1643 40 269 50 11
  BUTTON    1615 108 268 32 12 @3038
  STATIC    1735 40 282 100 8 "% (1.0～50.0)" | "% (1.0~50.0)" | "% (1.0～50.0)" | "% (1.0~50.0)" nowrap
  GROUPBOX  1589 4 296 140 34 @1589
  STATIC    1725 10 309 28 8 @1721
  EDIT      1645 40 307 50 11
  BUTTON    1617 108 306 32 12 @3038
  STATIC    1736 40 320 100 8 "kW (0～999999.99)" | "kW (0~999999.99)" | "kW (0～999999.99)" | "kW (0~999999.99)" nowrap
  GROUPBOX  1590 4 334 140 34 @1590
  STATIC    1726 10 347 28 8 @1721
  EDIT      1646 40 345 50 11
  BUTTON    1618 108 344 32 12 @3038
  STATIC    1737 40 358 100 8 "% (1.0～100.0)" | "% (1.0~100.0)" | "% (1.0～100.0)" | "% (1.0~100.0)" nowrap
  GROUPBOX  1588 148 60 140 76 @1588
  RADIO     1676 154 71 44 10 "0.001kWh"
  RADIO     1677 198 71 42 10 "0.01kWh"
  RADIO     1678 240 71 42 10 "0.1kWh"
  RADIO     1679 154 83 44 10 "1kWh"
  RADIO     1680 198 83 42 10 "10kWh"
  RADIO     1681 240 83 42 10 "100kWh"
  RADIO     1682 154 95 60 10 "電力警報" | "Power alarm" | "电力报警" | "전력 경보"
  RADIO     1683 218 95 64 10 "電流警報" | "Current alarm" | "电流报警" | "전류 경보"
  RADIO     1684 154 107 63 10 "待機電力警報" | "Stand-by alarm" | "待机电力报警" | "대기 전력 경보"
  RADIO     1685 218 107 64 10 "カウンタ" | "Counter" | "计数器" | "카운터"
  RADIO     2314 154 119 60 10 "デマンド" | "Demand" | "需量" | "디맨드"
  BUTTON    1616 252 118 32 12 @3038
  GROUPBOX  1591 148 140 140 122 @1591
  STATIC    1749 154 153 24 8 "JPY:"
  EDIT      1743 180 151 40 11
  STATIC    1755 222 153 60 8 "(0～99.9)" | "(0~99.9)" | "(0～99.9)" | "(0~99.9)" nowrap
  STATIC    1750 154 165 24 8 "$:"
  EDIT      1744 180 163 40 11
  STATIC    1756 222 165 60 8 "(0～9.999)" | "(0~9.999)" | "(0～9.999)" | "(0~9.999)" nowrap
  STATIC    1751 154 177 24 8 "EUR:"
  EDIT      1745 180 175 40 11
  STATIC    1757 222 177 60 8 "(0～9.999)" | "(0~9.999)" | "(0～9.999)" | "(0~9.999)" nowrap
  STATIC    1752 154 189 24 8 "CNY:"
  EDIT      1746 180 187 40 11
  STATIC    1758 222 189 60 8 "(0～99.99)" | "(0~99.99)" | "(0～99.99)" | "(0~99.99)" nowrap
  STATIC    1753 154 201 24 8 "CHG:"
  EDIT      1747 180 199 40 11
  STATIC    1759 222 201 60 8 "(0～99.99)" | "(0~99.99)" | "(0～99.99)" | "(0~99.99)" nowrap
  STATIC    1754 154 213 24 8 "CO2:"
  EDIT      1748 180 211 40 11
  STATIC    1760 222 213 60 8 "(0～9.999)" | "(0~9.999)" | "(0～9.999)" | "(0~9.999)" nowrap
  BUTTON    1619 252 244 32 12 @3038
  GROUPBOX  1603 148 140 140 122 @1603 hidden
  GROUPBOX  1387 152 148 132 84 "QZ5P/QZ3T/QZ6C/QZ6D" hidden
  STATIC    2074 156 159 24 8 "JPY:" hidden
  EDIT      2080 182 157 40 11 hidden
  STATIC    2087 224 159 56 8 "(0～99.9)" | "(0~99.9)" | "(0～99.9)" | "(0~99.9)" nowrap hidden
  STATIC    2075 156 171 24 8 "$:" hidden
  EDIT      2081 182 169 40 11 hidden
  STATIC    2088 224 171 56 8 "(0～9.999)" | "(0~9.999)" | "(0～9.999)" | "(0~9.999)" nowrap hidden
  STATIC    2076 156 183 24 8 "EUR:" hidden
  EDIT      2082 182 181 40 11 hidden
  STATIC    2089 224 183 56 8 "(0～9.999)" | "(0~9.999)" | "(0～9.999)" | "(0~9.999)" nowrap hidden
  STATIC    2077 156 195 24 8 "CNY:" hidden
  EDIT      2083 182 193 40 11 hidden
  STATIC    2090 224 195 56 8 "(0～99.99)" | "(0~99.99)" | "(0～99.99)" | "(0~99.99)" nowrap hidden
  STATIC    2078 156 207 24 8 "CHG:" hidden
  EDIT      2084 182 205 40 11 hidden
  STATIC    2091 224 207 56 8 "(0～99.99)" | "(0~99.99)" | "(0～99.99)" | "(0~99.99)" nowrap hidden
  STATIC    2079 156 219 24 8 "CO2:" hidden
  EDIT      2085 182 217 40 11 hidden
  STATIC    2092 224 219 56 8 "(0～9.999)" | "(0~9.999)" | "(0～9.999)" | "(0~9.999)" nowrap hidden
  GROUPBOX  1388 152 234 96 24 "QZ9H/QZ2E" hidden
  EDIT      2086 158 244 40 11 hidden
  STATIC    2093 200 246 46 8 "(0～99.99)" | "(0~99.99)" | "(0～99.99)" | "(0~99.99)" nowrap hidden
  BUTTON    1631 252 244 32 12 @3038 hidden
  GROUPBOX  1592 148 266 140 34 @1592
  STATIC    1727 154 279 28 8 @1721
  EDIT      1648 184 277 50 11
  BUTTON    1620 252 276 32 12 @3038
  STATIC    1738 184 290 100 8 "(0.001～100.000)" | "(0.001~100.000)" | "(0.001～100.000)" | "(0.001~100.000)" nowrap
  GROUPBOX  1593 148 304 140 26 @1593
  RADIO     1686 154 316 40 10 "30Hz"
  RADIO     1687 196 316 50 10 "2000Hz"
  BUTTON    1621 252 314 32 12 @3038
  GROUPBOX  1594 148 334 140 26 @1594
  RADIO     1688 154 346 28 10 "CNT"
  RADIO     1689 184 346 20 10 "l"
  RADIO     1690 206 346 20 10 "kl"
  RADIO     1691 228 346 23 10 "m3"
  BUTTON    1622 252 344 32 12 @3038
  GROUPBOX  1595 292 60 140 58 @1595
  STATIC    1728 298 73 28 8 @1721
  EDIT      1651 328 71 50 11
  BUTTON    1623 396 70 32 12 @3038
  STATIC    1739 328 84 100 8 "(0～99999999)" | "(0~99999999)" | "(0～99999999)" | "(0~99999999)" nowrap
  GROUPBOX  1604 292 60 140 58 @1604 hidden
  STATIC    2094 298 73 58 8 "QZ6C/QZ3T/QZ5P:" hidden
  EDIT      1719 356 71 38 11 hidden
  STATIC    2098 356 83 60 8 "(0～999999)" | "(0~999999)" | "(0～999999)" | "(0~999999)" nowrap hidden
  STATIC    2095 298 96 58 8 "QZ2E:" hidden
  EDIT      1720 356 94 38 11 hidden
  STATIC    2099 356 106 60 8 "(0～99999999)" | "(0~99999999)" | "(0～99999999)" | "(0~99999999)" nowrap hidden
  BUTTON    1632 396 70 32 12 @3038 hidden
  GROUPBOX  1596 292 122 140 34 @1596
  STATIC    1729 298 135 28 8 @1721
  EDIT      1652 328 133 50 11
  BUTTON    1624 396 132 32 12 @3038
  STATIC    1740 328 146 100 8 "分 (0～99)" | "min (0~99)" | "分 (0～99)" | "min (0~99)" nowrap
  GROUPBOX  1597 292 160 140 46 @1597
  STATIC    1761 300 170 12 8 "yy"
  STATIC    1762 315 170 12 8 "/"
  STATIC    1763 321 170 14 8 "mm"
  STATIC    1764 336 170 12 8 "/"
  STATIC    1765 342 170 12 8 "dd"
  STATIC    1766 364 170 12 8 "hh"
  STATIC    1767 379 170 12 8 ":"
  STATIC    1768 385 170 14 8 "mm"
  EDIT      1772 298 180 16 11 center
  EDIT      1773 319 180 16 11 center
  EDIT      1774 340 180 16 11 center
  EDIT      1775 362 180 16 11 center
  EDIT      1776 383 180 16 11 center
  STATIC    1769 315 182 4 8 "/"
  STATIC    1770 336 182 4 8 "/"
  STATIC    1771 379 182 4 8 ":"
  BUTTON    1625 396 192 32 12 @3038
  GROUPBOX  1598 292 210 140 38 @1598
  RADIO     1692 298 221 34 10 "1分" | "1 min" | "1分钟" | "1분"
  RADIO     1693 332 221 34 10 "5分" | "5 min" | "5分钟" | "5분"
  RADIO     1694 366 221 34 10 "10分" | "10 min" | "10分钟" | "10분"
  RADIO     1695 298 233 34 10 "15分" | "15 min" | "15分钟" | "15분"
  RADIO     1696 332 233 34 10 "30分" | "30 min" | "30分钟" | "30분"
  RADIO     1697 366 233 34 10 "60分" | "60 min" | "60分钟" | "60분"
  BUTTON    1626 402 232 28 12 @3038
  GROUPBOX  1599 292 252 140 50 @1599
  STATIC    1375 298 264 44 8 "瞬時値" | "Instant" | "瞬时值" | "순시값" nowrap
  STATIC    1376 298 276 44 8 "差分値" | "Difference" | "差分值" | "차분값" nowrap
  STATIC    1377 298 288 44 8 "瞬時値詳細" | "Instant detail" | "瞬时值详细" | "순시값 상세" nowrap
  RADIO     1698 342 263 28 10 "OFF" group
  RADIO     1699 372 263 24 10 "ON"
  RADIO     1700 342 275 28 10 "OFF" group
  RADIO     1701 372 275 24 10 "ON"
  RADIO     1702 342 287 28 10 "OFF" group
  RADIO     1703 372 287 24 10 "ON"
  BUTTON    1627 396 286 32 12 @3038
  GROUPBOX  1602 292 306 140 26 @1602
  RADIO     1704 298 318 34 10 "OFF"
  RADIO     1705 334 318 34 10 "ON"
  BUTTON    1630 396 316 32 12 @3038
  GROUPBOX  1600 436 60 140 34 @1600
  STATIC    1730 442 73 28 8 @1721
  EDIT      1656 472 71 50 11
  BUTTON    1628 540 70 32 12 @3038
  STATIC    1741 472 84 100 8 "% (1.0～100.0)" | "% (1.0~100.0)" | "% (1.0～100.0)" | "% (1.0~100.0)" nowrap
  GROUPBOX  1601 436 98 140 34 @1601
  STATIC    1731 442 111 28 8 @1721
  EDIT      1657 472 109 50 11
  BUTTON    1629 540 108 32 12 @3038
  STATIC    1742 472 122 100 8 "分 (0～9999)" | "min (0~9999)" | "分 (0～9999)" | "min (0~9999)" nowrap
  GROUPBOX  1605 436 136 140 26 @1605 hidden
  RADIO     1706 442 148 34 10 "1P2W" hidden
  RADIO     1707 478 148 34 10 "1P3W" hidden
  RADIO     1708 514 148 26 10 "3P3W" hidden
  BUTTON    1633 540 146 32 12 @3038 hidden
  GROUPBOX  2284 436 136 140 34 "デマンド警報（目標値）" | "Demand alarm (target)" | "需量报警（目标值）" | "디맨드 경보(목표값)" hidden
  STATIC    2287 442 149 28 8 @1721 hidden
  EDIT      2293 472 147 50 11 hidden
  BUTTON    2296 540 146 32 12 @3038 hidden
  STATIC    2288 472 160 100 8 "kW (0.00～999999.99)" | "kW (0.00~999999.99)" | "kW (0.00～999999.99)" | "kW (0.00~999999.99)" nowrap hidden
  GROUPBOX  2285 436 174 140 34 "デマンド警報（ヒステリシス）" | "Demand alarm (hysteresis)" | "需量报警（滞后）" | "디맨드 경보(히스테리시스)" hidden
  STATIC    2289 442 187 28 8 @1721 hidden
  EDIT      2294 472 185 50 11 hidden
  BUTTON    2297 540 184 32 12 @3038 hidden
  STATIC    2290 472 198 100 8 "% (0～100)" | "% (0~100)" | "% (0～100)" | "% (0~100)" nowrap hidden
  GROUPBOX  2286 436 212 140 34 "デマンド警報（開始時間）" | "Demand alarm (start time)" | "需量报警（开始时间）" | "디맨드 경보(시작 시간)" hidden
  STATIC    2291 442 225 28 8 @1721 hidden
  EDIT      2295 472 223 50 11 hidden
  BUTTON    2298 540 222 32 12 @3038 hidden
  STATIC    2292 472 236 100 8 "分 (1～30)" | "min (1~30)" | "分 (1～30)" | "min (1~30)" nowrap hidden
  GROUPBOX  1606 436 136 140 26 @1606 hidden
  RADIO     1709 442 148 18 10 "0" hidden
  RADIO     1710 460 148 18 10 "2" hidden
  RADIO     1711 478 148 18 10 "4" hidden
  RADIO     1712 496 148 18 10 "8" hidden
  RADIO     1713 514 148 22 10 "16" hidden
  BUTTON    1634 540 146 32 12 @3038 hidden
  GROUPBOX  1607 436 166 140 26 @1607 hidden
  RADIO     1717 442 178 34 10 "OFF" hidden
  RADIO     1718 478 178 34 10 "ON" hidden
  BUTTON    1635 540 176 32 12 @3038 hidden
  GROUPBOX  1608 436 196 140 34 @1608 hidden
  STATIC    2096 442 209 28 8 @1721 hidden
  EDIT      1664 472 207 50 11 hidden
  BUTTON    1636 540 206 32 12 @3038 hidden
  STATIC    2100 472 220 100 8 "V (0.0～9999.9)" | "V (0.0~9999.9)" | "V (0.0～9999.9)" | "V (0.0~9999.9)" nowrap hidden
  GROUPBOX  1609 436 234 140 34 @1609 hidden
  STATIC    2097 442 247 28 8 @1721 hidden
  EDIT      1665 472 245 50 11 hidden
  BUTTON    1637 540 244 32 12 @3038 hidden
  STATIC    2101 472 258 100 8 "(0.00～1.00)" | "(0.00~1.00)" | "(0.00～1.00)" | "(0.00~1.00)" nowrap hidden
  GROUPBOX  1715 436 272 140 34 "パルス出力幅" | "Pulse output width" | "脉冲输出宽度" | "펄스 출력 폭" hidden
  STATIC    1777 442 285 28 8 @1721 hidden
  EDIT      1666 472 283 50 11 hidden
  BUTTON    2140 540 282 32 12 @3038 hidden
  STATIC    1778 472 296 100 8 "(1～100)" | "(1~100)" | "(1～100)" | "(1~100)" nowrap hidden
  GROUPBOX  2139 436 310 140 38 @2139 hidden
  STATIC    2141 442 321 46 10 @2141 center vcenter hidden
  STATIC    2142 490 321 46 10 @2142 center vcenter hidden
  STATIC    2143 442 333 46 10 @2143 center vcenter hidden
  STATIC    2144 490 333 46 10 @2144 center vcenter hidden
  BUTTON    1779 540 332 32 12 @3038 hidden
  GROUPBOX  2200 4 60 140 50 @2200 hidden
  STATIC    2230 10 72 40 8 @2230 hidden
  STATIC    2231 10 84 40 8 @2231 hidden
  RADIO     2246 52 71 38 10 "0-5V" group hidden
  RADIO     2247 92 71 38 10 "1-5V" hidden
  RADIO     2248 52 83 40 10 "0-20mA" hidden
  RADIO     2249 94 83 44 10 "4-20mA" hidden
  BUTTON    2210 108 95 32 12 @3038 hidden
  GROUPBOX  2201 4 114 140 50 @2201 hidden
  STATIC    2232 10 126 40 8 @2232 hidden
  STATIC    2233 10 138 40 8 @2233 hidden
  RADIO     2250 52 125 38 10 "0-5V" group hidden
  RADIO     2251 92 125 38 10 "1-5V" hidden
  RADIO     2252 52 137 40 10 "0-20mA" hidden
  RADIO     2253 94 137 44 10 "4-20mA" hidden
  BUTTON    2211 108 149 32 12 @3038 hidden
  GROUPBOX  2202 4 168 140 34 @2202 hidden
  STATIC    2234 10 181 28 8 @1721 hidden
  EDIT      2222 40 179 50 11 hidden
  BUTTON    2212 108 178 32 12 @3038 hidden
  STATIC    2235 40 192 100 8 " (-999999～999999)" | " (-999999~999999)" | " (-999999～999999)" | " (-999999~999999)" nowrap hidden
  GROUPBOX  2203 4 206 140 34 @2203 hidden
  STATIC    2236 10 219 28 8 @1721 hidden
  EDIT      2223 40 217 50 11 hidden
  BUTTON    2213 108 216 32 12 @3038 hidden
  STATIC    2237 40 230 100 8 " (-999999～999999)" | " (-999999~999999)" | " (-999999～999999)" | " (-999999~999999)" nowrap hidden
  GROUPBOX  2204 4 244 140 34 @2204 hidden
  STATIC    2238 10 257 28 8 @1721 hidden
  EDIT      2224 40 255 50 11 hidden
  BUTTON    2214 108 254 32 12 @3038 hidden
  STATIC    2239 40 268 100 8 " (-999999～999999)" | " (-999999~999999)" | " (-999999～999999)" | " (-999999~999999)" nowrap hidden
  GROUPBOX  2205 4 282 140 34 @2205 hidden
  STATIC    2240 10 295 28 8 @1721 hidden
  EDIT      2225 40 293 50 11 hidden
  BUTTON    2215 108 292 32 12 @3038 hidden
  STATIC    2241 40 306 100 8 " (-999999～999999)" | " (-999999~999999)" | " (-999999～999999)" | " (-999999~999999)" nowrap hidden
  GROUPBOX  2206 4 320 140 46 @2206 hidden
  RADIO     2302 10 331 24 10 "1" group hidden
  RADIO     2303 36 331 30 10 "0.1" hidden
  RADIO     2304 68 331 34 10 "0.01" hidden
  RADIO     2305 10 343 36 10 "0.001" hidden
  RADIO     2306 48 343 40 10 "0.0001" hidden
  RADIO     2307 90 343 44 10 "0.00001" hidden
  BUTTON    2216 108 353 32 12 @3038 hidden
  GROUPBOX  2207 4 370 140 46 @2207 hidden
  RADIO     2308 10 381 24 10 "1" group hidden
  RADIO     2309 36 381 30 10 "0.1" hidden
  RADIO     2310 68 381 34 10 "0.01" hidden
  RADIO     2311 10 393 36 10 "0.001" hidden
  RADIO     2312 48 393 40 10 "0.0001" hidden
  RADIO     2313 90 393 44 10 "0.00001" hidden
  BUTTON    2217 108 403 32 12 @3038 hidden
  GROUPBOX  2208 148 140 140 26 @2208 hidden
  RADIO     2254 154 152 18 10 "0" group hidden
  RADIO     2255 172 152 18 10 "2" hidden
  RADIO     2256 190 152 18 10 "4" hidden
  RADIO     2257 208 152 18 10 "8" hidden
  RADIO     2258 226 152 22 10 "16" hidden
  BUTTON    2218 252 150 32 12 @3038 hidden
  GROUPBOX  2209 148 170 140 26 @2209 hidden
  RADIO     2259 154 182 18 10 "0" group hidden
  RADIO     2260 172 182 18 10 "2" hidden
  RADIO     2261 190 182 18 10 "4" hidden
  RADIO     2262 208 182 18 10 "8" hidden
  RADIO     2263 226 182 22 10 "16" hidden
  BUTTON    2219 252 180 32 12 @3038 hidden
  GROUPBOX  2264 4 60 140 26 @2264 hidden
  RADIO     2280 10 72 40 10 "30Hz" group hidden
  RADIO     2281 52 72 50 10 "50000Hz" hidden
  BUTTON    2268 108 70 32 12 @3038 hidden
  GROUPBOX  2265 4 90 140 26 @2265 hidden
  RADIO     2282 10 102 40 10 "30Hz" group hidden
  RADIO     2283 52 102 50 10 "50000Hz" hidden
  BUTTON    2269 108 100 32 12 @3038 hidden
  GROUPBOX  2266 4 120 140 34 @2266 hidden
  STATIC    2276 10 133 28 8 @1721 hidden
  EDIT      2274 40 131 50 11 hidden
  BUTTON    2270 108 130 32 12 @3038 hidden
  STATIC    2277 40 144 100 8 "(0.001～100.000)" | "(0.001~100.000)" | "(0.001～100.000)" | "(0.001~100.000)" nowrap hidden
  GROUPBOX  2267 4 158 140 34 @2267 hidden
  STATIC    2278 10 171 28 8 @1721 hidden
  EDIT      2275 40 169 50 11 hidden
  BUTTON    2271 108 168 32 12 @3038 hidden
  STATIC    2279 40 182 100 8 "(0.001～100.000)" | "(0.001~100.000)" | "(0.001～100.000)" | "(0.001~100.000)" nowrap hidden
  CUSTOM    1000 584 60 112 180 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" QZ6CMode=0 QZ6DMode=0 QZ9HMode=0 QZ2EMode=0 QZ3TMode=0 ButtonEnabled=0
  EDIT      1638 0 0 10 10 hidden
  EDIT      1640 0 0 10 10 hidden
  EDIT      1644 0 0 10 10 hidden
  EDIT      1647 0 0 10 10 hidden
  EDIT      1649 0 0 10 10 hidden
  EDIT      1650 0 0 10 10 hidden
  EDIT      1653 0 0 10 10 hidden
  EDIT      1654 0 0 10 10 hidden
  EDIT      1655 0 0 10 10 hidden
  EDIT      1658 0 0 10 10 hidden
  EDIT      1659 0 0 10 10 hidden
  EDIT      1660 0 0 10 10 hidden
  EDIT      1661 0 0 10 10 hidden
  EDIT      1662 0 0 10 10 hidden
  EDIT      1663 0 0 10 10 hidden
  EDIT      2220 0 0 10 10 hidden
  EDIT      2221 0 0 10 10 hidden
  EDIT      2226 0 0 10 10 hidden
  EDIT      2227 0 0 10 10 hidden
  EDIT      2228 0 0 10 10 hidden
  EDIT      2229 0 0 10 10 hidden
  EDIT      2272 0 0 10 10 hidden
  EDIT      2273 0 0 10 10 hidden
  STATIC    1383 0 0 10 10 "" hidden
  STATIC    1384 0 0 10 10 "" hidden
  STATIC    1385 0 0 10 10 "" hidden
  STATIC    1386 0 0 10 10 "" hidden
END
