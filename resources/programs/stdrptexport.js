// 匯出程式:把報表的資料列寫成試算表。可依需要修改。
// 報表的資料列是目前的游標,報表的變數可直接使用。下列設定請直接指定,不要加 var。

cfunction = "報表資料";     // 報表名稱
nheadline = 0;              // 表頭行數,內容依序放在 cHead1、cHead2 ...
ncontentline = 1;           // 1:印出欄位名稱
nlinetype = 3;              // 0 無框線,1 左右,2 上下,3 全部;負數會自動換行
cSubmark = "0";             // "1":依第一欄分組
cSubtotprg = "*";           // "*":每組之後印小計
cEndprg = "*";              // "*":最後印總計

// 每欄一個 cFldtype:型態(S 加總,X 隱藏),小數位數,欄寬,字型與樣式,字級,間距,欄名,欄位或運算式
//     nfieldn = 2;
//     cFldtype1 = " ,0,20  ,11,11,00,會員名稱,ctmname";
//     cFldtype2 = "S,2,14  ,11,11,00,金額,amount";
// 未自行設定時,以下列出所有欄位。
nfieldn = fcount();
for (var number = 1; number <= nfieldn; number++) {
    var name = field(number);
    cFldtype[number] = " ,0,14  ,11,11,00," + name + ",get('" + name + "')";
}
nmidcol = Math.ceil(nfieldn / 2);

eprint();
