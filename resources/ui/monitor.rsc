# The front-panel monitor (310), the group monitor (341) and the
# connection-status window (334). The monitors place their panels and the
# panels' frames themselves, below the controls of the top row.

# One station on up to twelve panels.
DIALOG 310 600 470 @3006
  GROUPBOX  1572   4  2 230 34 @1572
  STATIC    1578  10 17  30  8 @1578
  COMBOBOX  1010  42 15  32 100
  STATIC    1580  78 15  76 11 "" vcenter nowrap
  STATIC    2136 158 17  38  8 "増設番号:" | "Unit:" | "扩展编号:" | "증설 번호:" hidden
  COMBOBOX  2137 198 15  32 100 item="M" item="1" item="2" item="3" item="4" item="5" item="6" item="7" hidden
  GROUPBOX  1378 238  2 170 34 @1378
  RADIO     1011 244 17  28 10 @1011
  RADIO     1012 272 17  28 10 @1012
  RADIO     1013 300 17  28 10 @1013
  RADIO     1014 328 17  28 10 @1014
  BUTTON    1858 358 14  44 14 @1858
  GROUPBOX  1379 412  2 100 34 @1379
  BUTTON    3    418 14  44 14 @3200
  BUTTON    2    464 14  44 14 @3202
  GROUPBOX  2114 516  2  80 34 @2114
  RADIO     2115 522 17  34 10 @2115
  RADIO     2116 558 17  34 10 @2116
  GROUPBOX  1020   0 40  10 10 "" hidden
  GROUPBOX  1021   0 40  10 10 "" hidden
  GROUPBOX  1022   0 40  10 10 "" hidden
  GROUPBOX  1023   0 40  10 10 "" hidden
  GROUPBOX  1024   0 40  10 10 "" hidden
  GROUPBOX  1025   0 40  10 10 "" hidden
  GROUPBOX  1026   0 40  10 10 "" hidden
  GROUPBOX  1027   0 40  10 10 "" hidden
  GROUPBOX  1028   0 40  10 10 "" hidden
  GROUPBOX  1029   0 40  10 10 "" hidden
  GROUPBOX  1031   0 40  10 10 "" hidden
  GROUPBOX  1032   0 40  10 10 "" hidden
  CUSTOM    1000   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1001   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1002   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1003   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1004   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1005   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1006   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1007   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1008   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1009   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1015   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  CUSTOM    1016   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}" hidden
  BUTTON    1      0  0  10 10 "" hidden
END

# The stations of one group, a panel each, in two rows of five slots.
DIALOG 341 600 400 @3007
  GROUPBOX  1572   4  2 170 34 @1572
  STATIC    1859  10 17  36  8 @1859
  COMBOBOX  1860  48 15 120 100
  GROUPBOX  1378 178  2 170 34 @1378
  RADIO     1011 184 17  28 10 @1011
  RADIO     1012 212 17  28 10 @1012
  RADIO     1013 240 17  28 10 @1013
  RADIO     1014 268 17  28 10 @1014
  BUTTON    1858 298 14  44 14 @1858
  GROUPBOX  1379 352  2 100 34 @1379
  BUTTON    3    358 14  44 14 @3200
  BUTTON    2    404 14  44 14 @3202
  GROUPBOX  1861   0 40 120 120 ""
  STATIC    1871   0 40  26  8 @1578 nowrap
  STATIC    1881   0 40  16  8 "" nowrap
  STATIC    1891   0 40 110  8 "" vcenter nowrap
  CUSTOM    1000   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1862   0 40 120 120 ""
  STATIC    1872   0 40  26  8 @1578 nowrap
  STATIC    1882   0 40  16  8 "" nowrap
  STATIC    1892   0 40 110  8 "" vcenter nowrap
  CUSTOM    1001   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1863   0 40 120 120 ""
  STATIC    1873   0 40  26  8 @1578 nowrap
  STATIC    1883   0 40  16  8 "" nowrap
  STATIC    1893   0 40 110  8 "" vcenter nowrap
  CUSTOM    1002   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1864   0 40 120 120 ""
  STATIC    1874   0 40  26  8 @1578 nowrap
  STATIC    1884   0 40  16  8 "" nowrap
  STATIC    1894   0 40 110  8 "" vcenter nowrap
  CUSTOM    1003   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1865   0 40 120 120 ""
  STATIC    1875   0 40  26  8 @1578 nowrap
  STATIC    1885   0 40  16  8 "" nowrap
  STATIC    1895   0 40 110  8 "" vcenter nowrap
  CUSTOM    1004   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1866   0 40 120 120 ""
  STATIC    1876   0 40  26  8 @1578 nowrap
  STATIC    1886   0 40  16  8 "" nowrap
  STATIC    1896   0 40 110  8 "" vcenter nowrap
  CUSTOM    1005   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1867   0 40 120 120 ""
  STATIC    1877   0 40  26  8 @1578 nowrap
  STATIC    1887   0 40  16  8 "" nowrap
  STATIC    1897   0 40 110  8 "" vcenter nowrap
  CUSTOM    1006   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1868   0 40 120 120 ""
  STATIC    1878   0 40  26  8 @1578 nowrap
  STATIC    1888   0 40  16  8 "" nowrap
  STATIC    1898   0 40 110  8 "" vcenter nowrap
  CUSTOM    1007   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1869   0 40 120 120 ""
  STATIC    1879   0 40  26  8 @1578 nowrap
  STATIC    1889   0 40  16  8 "" nowrap
  STATIC    1899   0 40 110  8 "" vcenter nowrap
  CUSTOM    1008   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
  GROUPBOX  1870   0 40 120 120 ""
  STATIC    1880   0 40  26  8 @1578 nowrap
  STATIC    1890   0 40  16  8 "" nowrap
  STATIC    1900   0 40 110  8 "" vcenter nowrap
  CUSTOM    1009   0 40  88 88 class="{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}"
END

# The connection state of stations 01..99, a cell each; cell 100 stays hidden.
DIALOG 334 287 336 @3009
  GROUPBOX  1470   7  14 273 295 @3009
  STATIC    1471  20  30  20  20 "01" center vcenter sunken nowrap
  STATIC    1472  45  30  20  20 "02" center vcenter sunken nowrap
  STATIC    1473  70  30  20  20 "03" center vcenter sunken nowrap
  STATIC    1474  95  30  20  20 "04" center vcenter sunken nowrap
  STATIC    1475 120  30  20  20 "05" center vcenter sunken nowrap
  STATIC    1476 145  30  20  20 "06" center vcenter sunken nowrap
  STATIC    1477 170  30  20  20 "07" center vcenter sunken nowrap
  STATIC    1478 195  30  20  20 "08" center vcenter sunken nowrap
  STATIC    1479 220  30  20  20 "09" center vcenter sunken nowrap
  STATIC    1480 245  30  20  20 "10" center vcenter sunken nowrap
  STATIC    1481  20  55  20  20 "11" center vcenter sunken nowrap
  STATIC    1482  45  55  20  20 "12" center vcenter sunken nowrap
  STATIC    1483  70  55  20  20 "13" center vcenter sunken nowrap
  STATIC    1484  95  55  20  20 "14" center vcenter sunken nowrap
  STATIC    1485 120  55  20  20 "15" center vcenter sunken nowrap
  STATIC    1486 145  55  20  20 "16" center vcenter sunken nowrap
  STATIC    1487 170  55  20  20 "17" center vcenter sunken nowrap
  STATIC    1488 195  55  20  20 "18" center vcenter sunken nowrap
  STATIC    1489 220  55  20  20 "19" center vcenter sunken nowrap
  STATIC    1490 245  55  20  20 "20" center vcenter sunken nowrap
  STATIC    1491  20  80  20  20 "21" center vcenter sunken nowrap
  STATIC    1492  45  80  20  20 "22" center vcenter sunken nowrap
  STATIC    1493  70  80  20  20 "23" center vcenter sunken nowrap
  STATIC    1494  95  80  20  20 "24" center vcenter sunken nowrap
  STATIC    1495 120  80  20  20 "25" center vcenter sunken nowrap
  STATIC    1496 145  80  20  20 "26" center vcenter sunken nowrap
  STATIC    1497 170  80  20  20 "27" center vcenter sunken nowrap
  STATIC    1498 195  80  20  20 "28" center vcenter sunken nowrap
  STATIC    1499 220  80  20  20 "29" center vcenter sunken nowrap
  STATIC    1500 245  80  20  20 "30" center vcenter sunken nowrap
  STATIC    1501  20 105  20  20 "31" center vcenter sunken nowrap
  STATIC    1502  45 105  20  20 "32" center vcenter sunken nowrap
  STATIC    1503  70 105  20  20 "33" center vcenter sunken nowrap
  STATIC    1504  95 105  20  20 "34" center vcenter sunken nowrap
  STATIC    1505 120 105  20  20 "35" center vcenter sunken nowrap
  STATIC    1506 145 105  20  20 "36" center vcenter sunken nowrap
  STATIC    1507 170 105  20  20 "37" center vcenter sunken nowrap
  STATIC    1508 195 105  20  20 "38" center vcenter sunken nowrap
  STATIC    1509 220 105  20  20 "39" center vcenter sunken nowrap
  STATIC    1510 245 105  20  20 "40" center vcenter sunken nowrap
  STATIC    1511  20 130  20  20 "41" center vcenter sunken nowrap
  STATIC    1512  45 130  20  20 "42" center vcenter sunken nowrap
  STATIC    1513  70 130  20  20 "43" center vcenter sunken nowrap
  STATIC    1514  95 130  20  20 "44" center vcenter sunken nowrap
  STATIC    1515 120 130  20  20 "45" center vcenter sunken nowrap
  STATIC    1516 145 130  20  20 "46" center vcenter sunken nowrap
  STATIC    1517 170 130  20  20 "47" center vcenter sunken nowrap
  STATIC    1518 195 130  20  20 "48" center vcenter sunken nowrap
  STATIC    1519 220 130  20  20 "49" center vcenter sunken nowrap
  STATIC    1520 245 130  20  20 "50" center vcenter sunken nowrap
  STATIC    1521  20 155  20  20 "51" center vcenter sunken nowrap
  STATIC    1522  45 155  20  20 "52" center vcenter sunken nowrap
  STATIC    1523  70 155  20  20 "53" center vcenter sunken nowrap
  STATIC    1524  95 155  20  20 "54" center vcenter sunken nowrap
  STATIC    1525 120 155  20  20 "55" center vcenter sunken nowrap
  STATIC    1526 145 155  20  20 "56" center vcenter sunken nowrap
  STATIC    1527 170 155  20  20 "57" center vcenter sunken nowrap
  STATIC    1528 195 155  20  20 "58" center vcenter sunken nowrap
  STATIC    1529 220 155  20  20 "59" center vcenter sunken nowrap
  STATIC    1530 245 155  20  20 "60" center vcenter sunken nowrap
  STATIC    1531  20 180  20  20 "61" center vcenter sunken nowrap
  STATIC    1532  45 180  20  20 "62" center vcenter sunken nowrap
  STATIC    1533  70 180  20  20 "63" center vcenter sunken nowrap
  STATIC    1534  95 180  20  20 "64" center vcenter sunken nowrap
  STATIC    1535 120 180  20  20 "65" center vcenter sunken nowrap
  STATIC    1536 145 180  20  20 "66" center vcenter sunken nowrap
  STATIC    1537 170 180  20  20 "67" center vcenter sunken nowrap
  STATIC    1538 195 180  20  20 "68" center vcenter sunken nowrap
  STATIC    1539 220 180  20  20 "69" center vcenter sunken nowrap
  STATIC    1540 245 180  20  20 "70" center vcenter sunken nowrap
  STATIC    1541  20 205  20  20 "71" center vcenter sunken nowrap
  STATIC    1542  45 205  20  20 "72" center vcenter sunken nowrap
  STATIC    1543  70 205  20  20 "73" center vcenter sunken nowrap
  STATIC    1544  95 205  20  20 "74" center vcenter sunken nowrap
  STATIC    1545 120 205  20  20 "75" center vcenter sunken nowrap
  STATIC    1546 145 205  20  20 "76" center vcenter sunken nowrap
  STATIC    1547 170 205  20  20 "77" center vcenter sunken nowrap
  STATIC    1548 195 205  20  20 "78" center vcenter sunken nowrap
  STATIC    1549 220 205  20  20 "79" center vcenter sunken nowrap
  STATIC    1550 245 205  20  20 "80" center vcenter sunken nowrap
  STATIC    1551  20 230  20  20 "81" center vcenter sunken nowrap
  STATIC    1552  45 230  20  20 "82" center vcenter sunken nowrap
  STATIC    1553  70 230  20  20 "83" center vcenter sunken nowrap
  STATIC    1554  95 230  20  20 "84" center vcenter sunken nowrap
  STATIC    1555 120 230  20  20 "85" center vcenter sunken nowrap
  STATIC    1556 145 230  20  20 "86" center vcenter sunken nowrap
  STATIC    1557 170 230  20  20 "87" center vcenter sunken nowrap
  STATIC    1558 195 230  20  20 "88" center vcenter sunken nowrap
  STATIC    1559 220 230  20  20 "89" center vcenter sunken nowrap
  STATIC    1560 245 230  20  20 "90" center vcenter sunken nowrap
  STATIC    1561  20 255  20  20 "91" center vcenter sunken nowrap
  STATIC    1562  45 255  20  20 "92" center vcenter sunken nowrap
  STATIC    1563  70 255  20  20 "93" center vcenter sunken nowrap
  STATIC    1564  95 255  20  20 "94" center vcenter sunken nowrap
  STATIC    1565 120 255  20  20 "95" center vcenter sunken nowrap
  STATIC    1566 145 255  20  20 "96" center vcenter sunken nowrap
  STATIC    1567 170 255  20  20 "97" center vcenter sunken nowrap
  STATIC    1568 195 255  20  20 "98" center vcenter sunken nowrap
  STATIC    1569 220 255  20  20 "99" center vcenter sunken nowrap
  STATIC    1570 245 255  20  20 "100" center vcenter sunken nowrap hidden
  STATIC    1910  45 284  20  20 ""
  STATIC    1911 120 284  20  20 ""
  STATIC    1912 195 284  20  20 ""
  STATIC    1913  66 290  51   8 @3035 nowrap
  STATIC    1914 141 290  51   8 @3036 nowrap
  STATIC    1915 216 290  51   8 @3037 nowrap
  BUTTON    2113  79 314  50  15 @3713
  DEFBUTTON 1    158 314  50  15 "OK"
END
