-- Sales tickets, one row per line of a ticket, read by the ticket window by ticket number; set-up data
-- that no window writes.
CREATE TABLE xs_xiaopiao_mx (
    xiaopiaohao varchar(50) NOT NULL,
    hanghao int NOT NULL,
    shangpinmingcheng varchar(100) NULL,
    shuliang decimal(18,2) NULL,
    danjia decimal(18,2) NULL,
    jine decimal(18,2) NULL,
    PRIMARY KEY (xiaopiaohao, hanghao)
);
